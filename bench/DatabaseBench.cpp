// Save, load and search of whole databases, beside the reference cost of the same bytes: deflate
// or inflate plus one XTEA pass, the work no file format of this shape can avoid.
#include "BenchTrees.h"

#include "crypto/CipherSuite.h"
#include "crypto/Xtea.h"
#include "store/DatabaseFile.h"
#include "store/StreamingSearch.h"
#include "store/TreeOperations.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <memory>

using namespace mv;

namespace {

// Every protected fixture is saved with this password, and every prompt below answers with it, so
// a load never stops at the password.
const QString kPassword = QStringLiteral("bench password");

// Fills a tree, saves it once as bench.mvd in its own temporary folder, and keeps the flattened
// records as the payload whose size the byte counters use. The temporary folder is declared first,
// so it exists before the path is taken from it and is removed only after the other members are
// gone.
struct Fixture {
    explicit Fixture(int count, bool password) {
        store::BookmarkTree tree;
        bench::fillTree(tree, count);
        if (password) {
            // The header is changed on a copy and set back: the verifier made from the password,
            // plus passwordSet = 1, makes the saved file a protected one.
            store::DatabaseHeader header = file.header();
            header.setVerifier(store::makeVerifier(kPassword));
            header.passwordSet = 1;
            file.setHeader(header);
        }
        path = dir.filePath(QStringLiteral("bench.mvd"));
        file.save(path, tree);
        flat = tree.flatten();
    }
    QTemporaryDir dir;
    QString path;
    store::DatabaseFile file;
    store::FlatTree flat;
};

// A byte view of the fixture's own records, records.size() × sizeof(BookmarkRecord) bytes long,
// not a copy: it is valid only while the fixture lives, and a cipher applied through it changes
// those records.
std::span<std::uint8_t> payloadOf(store::FlatTree& flat) {
    return {reinterpret_cast<std::uint8_t*>(flat.records.data()), flat.records.size() * sizeof(store::BookmarkRecord)};
}

// Items count records, so range(0) must be the record count; for example, 20 iterations over
// 10,000 records report 200,000 items.
void setCounters(benchmark::State& state, std::size_t bytes) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// The tree saved in the loop is a second, identically filled tree built before timing. Each pass
// overwrites the same file through the fixture's DatabaseFile, so a protected run keeps the
// password header set above.
void BM_Save(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)), state.range(1) != 0);
    store::BookmarkTree tree;
    bench::fillTree(tree, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.file.save(fixture.path, tree));
    }
    setCounters(state, payloadOf(fixture.flat).size());
}

// A fresh DatabaseFile on each pass keeps one load from reusing what the previous one read.
// Freeing the tree is kept out of the timing, so only the load is measured.
void BM_Load(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)), state.range(1) != 0);
    const store::PasswordPrompt prompt = [] { return std::optional<QString>(kPassword); };
    for (auto _ : state) {
        auto tree = std::make_unique<store::BookmarkTree>();
        store::DatabaseFile reader;
        if (!reader.load(fixture.path, *tree, prompt)) {
            state.SkipWithError("load failed");
            // After SkipWithError the loop must be left at once; the benchmark library expects no
            // further iterations.
            break;
        }
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    setCounters(state, payloadOf(fixture.flat).size());
}

// deflate (at the level the payload is written with) + XTEA encipher of the same payload: the
// floor under a save.
void BM_ReferenceSave(benchmark::State& state) {
    // The fixture is always saved plain here: the cipher is applied in memory below when range(1)
    // asks for it.
    Fixture fixture(static_cast<int>(state.range(0)), false);
    const auto payload = payloadOf(fixture.flat);
    // The plain payload is copied back into this buffer on every pass, so each pass enciphers and
    // compresses the same plain bytes, and the copy is part of the measured time.
    std::vector<std::uint8_t> work(payload.begin(), payload.end());
    // compressBound gives the worst-case output size, so compress2 never runs out of room. The
    // size is reset on each pass because compress2 overwrites it with the length it actually
    // wrote.
    std::vector<std::uint8_t> compressed(compressBound(work.size()));
    const std::uint8_t key[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (auto _ : state) {
        std::copy(payload.begin(), payload.end(), work.begin());
        if (state.range(1) != 0) {
            // Enciphering comes before deflate here, so deflate is handed the enciphered bytes.
            crypto::applyCipher(work, key, crypto::Direction::Encipher, crypto::Xtea);
        }
        uLongf size = compressed.size();
        compress2(compressed.data(), &size, work.data(), work.size(), store::kPayloadDeflateLevel);
        benchmark::DoNotOptimize(size);
    }
    setCounters(state, payload.size());
}

// inflate + XTEA decipher of the same payload: the floor under a load.
void BM_ReferenceLoad(benchmark::State& state) {
    // Everything but the inflate and the decipher happens once, before timing: the payload is
    // enciphered when asked and compressed a single time.
    Fixture fixture(static_cast<int>(state.range(0)), false);
    auto payload = payloadOf(fixture.flat);
    const std::uint8_t key[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    if (state.range(1) != 0) {
        // The cipher works through the span, on the fixture's own records; after this the fixture
        // serves only for its size.
        crypto::applyCipher(payload, key, crypto::Direction::Encipher, crypto::Xtea);
    }
    std::vector<std::uint8_t> compressed(compressBound(payload.size()));
    uLongf compressedSize = compressed.size();
    compress2(compressed.data(), &compressedSize, payload.data(), payload.size(), store::kPayloadDeflateLevel);
    // The output buffer holds exactly the plain size, and the size is reset on each pass for
    // uncompress to overwrite.
    std::vector<std::uint8_t> out(payload.size());
    for (auto _ : state) {
        uLongf size = out.size();
        uncompress(out.data(), &size, compressed.data(), compressedSize);
        if (state.range(1) != 0) {
            crypto::applyCipher(out, key, crypto::Direction::Decipher, crypto::Xtea);
        }
        benchmark::DoNotOptimize(out.data());
    }
    setCounters(state, payload.size());
}

// `find` with a rare term straight from the file, the records searched as they are inflated,
// beside the load of the whole tree and findAll() over it (the way `find` went before).
void BM_FindInFile(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)), state.range(1) != 0);
    const store::PasswordPrompt prompt = [] { return std::optional<QString>(kPassword); };
    // A path part of one link, taken at 70 percent of the count; 50,000 records give
    // "/articles/35000/".
    const QString term = QStringLiteral("/articles/%1/").arg(state.range(0) * 7 / 10);
    for (auto _ : state) {
        std::size_t found = 0;
        // The callback only counts the records handed to it; a false result from the search ends
        // the benchmark with an error.
        if (!store::findInDatabaseFile(fixture.path, term, prompt,
                                       [&found](const store::BookmarkRecord&) { ++found; })) {
            state.SkipWithError("search failed");
            break;
        }
        benchmark::DoNotOptimize(found);
    }
    setCounters(state, payloadOf(fixture.flat).size());
}

// Unlike BM_Load, the tree and the reader are destroyed inside the timed loop, so each pass pays
// for load, search and teardown.
void BM_ReferenceLoadAndFindAll(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)), state.range(1) != 0);
    const store::PasswordPrompt prompt = [] { return std::optional<QString>(kPassword); };
    const QString term = QStringLiteral("/articles/%1/").arg(state.range(0) * 7 / 10);
    for (auto _ : state) {
        store::BookmarkTree tree;
        store::DatabaseFile reader;
        if (!reader.load(fixture.path, tree, prompt)) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(store::findAll(tree, term));
    }
    setCounters(state, payloadOf(fixture.flat).size());
}

// Six argument pairs: 1,000, 10,000 and 50,000 records, each both plain and protected.
void sizes(benchmark::internal::Benchmark* b) {
    for (int count : {1000, 10000, 50000}) {
        for (int password : {0, 1}) {
            b->Args({count, password});
        }
    }
    b->ArgNames({"records", "password"})->Unit(benchmark::kMillisecond);
}

// The deflate level's trade-off on a realistic payload: time per pass and the compressed size
// (counter "ratio" = compressed / plain), at zlib's default (6) and at the level saves use.
void BM_DeflateLevel(benchmark::State& state) {
    // Here range(0) is the deflate level and not a count, so the byte counter is set directly
    // instead of through setCounters.
    Fixture fixture(50000, state.range(1) != 0);
    auto payload = payloadOf(fixture.flat);
    const std::uint8_t key[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    if (state.range(1) != 0) {
        crypto::applyCipher(payload, key, crypto::Direction::Encipher, crypto::Xtea);
    }
    std::vector<std::uint8_t> compressed(compressBound(payload.size()));
    // Kept outside the loop so that the length from the last pass feeds the ratio counter; 0.25
    // would mean the payload shrank to a quarter.
    uLongf size = 0;
    for (auto _ : state) {
        size = compressed.size();
        compress2(compressed.data(), &size, payload.data(), payload.size(), static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(size);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload.size()));
    state.counters["ratio"] = static_cast<double>(size) / static_cast<double>(payload.size());
}

// XTEA over a realistic payload: the shortcut for blocks met before beside computing every block.
void BM_XteaPayload(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)), false);
    const auto payload = payloadOf(fixture.flat);
    std::vector<std::uint8_t> work(payload.begin(), payload.end());
    // xteaEcb and xteaEcbEveryBlock take a 16-byte key, where applyCipher above takes 8 bytes.
    const std::array<std::uint8_t, 16> key{1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8};
    const bool shortcut = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming(); // every pass starts from the plain records
        std::copy(payload.begin(), payload.end(), work.begin());
        state.ResumeTiming();
        // range(1) = 1 measures xteaEcb and 0 measures xteaEcbEveryBlock; both encipher the work
        // buffer in place.
        shortcut ? crypto::xteaEcb(work, key, crypto::Direction::Encipher)
                 : crypto::xteaEcbEveryBlock(work, key, crypto::Direction::Encipher);
        benchmark::DoNotOptimize(work.data());
    }
    setCounters(state, payload.size());
}

} // namespace

// Four runs on 50,000 records: levels 6 and 1, each on plain and on enciphered bytes.
BENCHMARK(BM_DeflateLevel)
    ->Args({6, 0})
    ->Args({1, 0})
    ->Args({6, 1})
    ->Args({1, 1})
    ->ArgNames({"level", "password"})
    ->Unit(benchmark::kMillisecond);
// The same 50,000-record payload with each of the two XTEA routines.
BENCHMARK(BM_XteaPayload)
    ->Args({50000, 0})
    ->Args({50000, 1})
    ->ArgNames({"records", "shortcut"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Save)->Apply(sizes);
BENCHMARK(BM_ReferenceSave)->Apply(sizes);
BENCHMARK(BM_Load)->Apply(sizes);
BENCHMARK(BM_ReferenceLoad)->Apply(sizes);
// The search straight from the file and the full load plus findAll below use the same two cases,
// so their times can be read side by side.
BENCHMARK(BM_FindInFile)
    ->Args({50000, 0})
    ->Args({50000, 1})
    ->ArgNames({"records", "password"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceLoadAndFindAll)
    ->Args({50000, 0})
    ->Args({50000, 1})
    ->ArgNames({"records", "password"})
    ->Unit(benchmark::kMillisecond);
