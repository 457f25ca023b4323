/*
 * Builds and reads ZIP archives held entirely in memory. ZipMemoryStream stands in for a file: the
 * stream functions handed to minizip read, write, seek and tell on its buffer. That buffer is a
 * writer's growing vector or a reader's borrowed span. ZipWriter lets minizip deflate members into
 * the vector and hands it over in finish. ZipReader uses minizip only to find a member, its sizes
 * and its data offset; a ZipMemberReader then copies or inflates the raw data with zlib and keeps
 * a running CRC.
 */
#include "store/ZipArchive.h"

#include <libdeflate.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace mv::store {

// A seekable byte buffer behind minizip's file functions. Writes extend the buffer; reads of an
// archive never go past its end.
struct ZipMemoryStream {
    // The writer's archive, grown by writeStream and moved out by ZipWriter::finish.
    std::vector<std::uint8_t> owned;
    // The reader's archive, borrowed from the caller, which must keep it alive as long as the
    // reader.
    std::span<const std::uint8_t> readable;
    std::uint64_t position = 0;
    bool writable = false;

    // The length of whichever buffer this stream uses, chosen by writable.
    std::uint64_t size() const { return writable ? owned.size() : readable.size(); }
};

// zlib's inflater for one member, raw deflate as ZIP stores it.
struct ZipInflater {
    z_stream stream{};
    bool started = false;

    // Negative window bits select raw deflate without a zlib header; a failed init leaves started
    // false, and openMember then returns none.
    ZipInflater() { started = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }
    ~ZipInflater() {
        if (started) {
            inflateEnd(&stream);
        }
    }
    ZipInflater(const ZipInflater&) = delete;
    ZipInflater& operator=(const ZipInflater&) = delete;
};

namespace {

using Stream = ZipMemoryStream;

// Deflate never expands data by more than about 1032 : 1.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
constexpr std::uint64_t kRatioSlack = 1024;
// Largest piece handed to zipWriteInFileInZip at once, 1 MiB, since that call takes an unsigned
// length.
constexpr unsigned kChunk = 1u << 20;

voidpf openStream(voidpf opaque, const void*, int) {
    // Returns the stream passed as opaque, so minizip hands it back as `stream` to every other
    // function; the path and mode are ignored.
    return opaque;
}

uLong readStream(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* s = static_cast<Stream*>(stream);
    // A position at or past the end reads nothing rather than failing.
    const std::uint64_t available = s->position < s->size() ? s->size() - s->position : 0;
    const std::uint64_t count = std::min<std::uint64_t>(size, available);
    const std::uint8_t* source = s->writable ? s->owned.data() : s->readable.data();
    std::memcpy(buffer, source + s->position, count);
    s->position += count;
    return static_cast<uLong>(count);
}

uLong writeStream(voidpf, voidpf stream, const void* buffer, uLong size) {
    auto* s = static_cast<Stream*>(stream);
    // A reader's stream refuses writes by reporting 0 bytes written.
    if (!s->writable) {
        return 0;
    }
    const std::uint64_t end = s->position + size;
    // A write past the end, after a seek beyond it, grows the buffer; resize zero-fills any gap.
    if (end > s->owned.size()) {
        s->owned.resize(end);
    }
    std::memcpy(s->owned.data() + s->position, buffer, size);
    s->position = end;
    return size;
}

ZPOS64_T tellStream(voidpf, voidpf stream) {
    return static_cast<Stream*>(stream)->position;
}

long seekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* s = static_cast<Stream*>(stream);
    std::uint64_t base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        base = 0;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = s->position;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = s->size();
        break;
    default:
        return -1;
    }
    // A target beyond the end fails on a reader; the test subtracts instead of adding so that base
    // + offset cannot overflow. A writer may seek anywhere, and its next write grows the buffer.
    if (offset > s->size() || base > s->size() - offset) {
        if (!s->writable) {
            return -1;
        }
    }
    s->position = base + offset;
    return 0;
}

// There is nothing to close or report, since the buffer belongs to the stream owned by the writer
// or reader.
int closeStream(voidpf, voidpf) {
    return 0;
}
int errorStream(voidpf, voidpf) {
    return 0;
}

zlib_filefunc64_def fileFunctions(Stream* stream) {
    zlib_filefunc64_def functions{};
    functions.zopen64_file = openStream;
    functions.zread_file = readStream;
    functions.zwrite_file = writeStream;
    functions.ztell64_file = tellStream;
    functions.zseek64_file = seekStream;
    functions.zclose_file = closeStream;
    functions.zerror_file = errorStream;
    functions.opaque = stream;
    return functions;
}

constexpr char kMemoryPath[] = "memory";

// Compares member names byte by byte, folding only A-Z.
bool equalIgnoringAsciiCase(const std::string& a, const char* b) {
    const std::size_t length = std::strlen(b);
    if (a.size() != length) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

ZipWriter::ZipWriter() : stream_(std::make_unique<ZipMemoryStream>()) {
    stream_->writable = true;
    zlib_filefunc64_def functions = fileFunctions(stream_.get());
    // The path is only a label, since openStream ignores it.
    handle_ = zipOpen2_64(kMemoryPath, APPEND_STATUS_CREATE, nullptr, &functions);
    failed_ = handle_ == nullptr;
}

ZipWriter::~ZipWriter() {
    if (handle_ != nullptr) {
        zipClose(handle_, nullptr);
    }
}

bool ZipWriter::beginMember(const std::string& name, std::uint64_t size, int level) {
    // Opening a member while another is open, or after any failure, fails the whole archive.
    if (failed_ || inMember_) {
        failed_ = true;
        return false;
    }
    zip_fileinfo info{};
    // Sizes of 0xffffffff and above set minizip's zip64 flag, since 32-bit fields cannot hold
    // them.
    inMember_ = zipOpenNewFileInZip64(handle_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, level,
                                      size >= 0xffffffffu ? 1 : 0) == ZIP_OK;
    failed_ = !inMember_;
    return inMember_;
}

bool ZipWriter::write(std::span<const std::uint8_t> bytes) {
    for (std::size_t offset = 0; !failed_ && offset < bytes.size(); offset += kChunk) {
        const auto length = static_cast<unsigned>(std::min<std::size_t>(kChunk, bytes.size() - offset));
        // Writing outside a member also fails; once failed_ is set, the remaining bytes are
        // skipped.
        failed_ = !inMember_ || zipWriteInFileInZip(handle_, bytes.data() + offset, length) != ZIP_OK;
    }
    return !failed_;
}

bool ZipWriter::endMember() {
    if (!inMember_) {
        failed_ = true;
        return false;
    }
    inMember_ = false;
    if (zipCloseFileInZip(handle_) != ZIP_OK) {
        failed_ = true;
    }
    return !failed_;
}

std::optional<std::vector<std::uint8_t>> ZipWriter::finish() {
    if (handle_ == nullptr) {
        return std::nullopt;
    }
    // A member left open is closed so the archive can be, but the result is still refused.
    if (inMember_) {
        endMember();
        failed_ = true;
    }
    // The archive is closed whatever happened before, and the handle is cleared so the destructor
    // does not close it again.
    const bool closed = zipClose(handle_, nullptr) == ZIP_OK;
    handle_ = nullptr;
    if (!closed || failed_) {
        return std::nullopt;
    }
    return std::move(stream_->owned);
}

std::optional<std::vector<std::uint8_t>> buildZip(const std::vector<ZipMember>& members) {
    ZipWriter zip;
    for (const ZipMember& member : members) {
        if (!zip.beginMember(member.name, member.content.size(), member.level) || !zip.write(member.content) ||
            !zip.endMember()) {
            // The first failing step ends the loop; finish then returns none because failed_ is
            // set.
            break;
        }
    }
    return zip.finish();
}

ZipReader::ZipReader(std::span<const std::uint8_t> archive) : stream_(std::make_unique<ZipMemoryStream>()) {
    stream_->readable = archive;
    zlib_filefunc64_def functions = fileFunctions(stream_.get());
    // A null handle, for bytes minizip cannot open, makes every lookup report the member missing.
    handle_ = unzOpen2_64(kMemoryPath, &functions);
}

ZipReader::~ZipReader() {
    if (handle_ != nullptr) {
        unzClose(handle_);
    }
}

ZipReader::Lookup ZipReader::locate(const std::string& name, std::uint64_t& size) {
    if (handle_ == nullptr) {
        return Lookup::Missing;
    }
    // Scans the central directory in order; the first name that is equal apart from ASCII case
    // wins.
    for (int status = unzGoToFirstFile(handle_); status == UNZ_OK; status = unzGoToNextFile(handle_)) {
        // The buffer is offered one byte short, so the zeroed array always ends in NUL.
        std::array<char, 256> memberName{};
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(handle_, &info, memberName.data(), memberName.size() - 1, nullptr, 0, nullptr, 0) !=
            UNZ_OK) {
            return Lookup::Refused;
        }
        if (!equalIgnoringAsciiCase(name, memberName.data())) {
            continue;
        }
        // A stored member can be no larger than its data; a deflated one at most kMaxDeflateRatio
        // times its data plus kRatioSlack. Example: 1,000 compressed bytes allow 1,033,024
        // inflated ones, so a claim of 2,000,000 is refused.
        const std::uint64_t producible =
            info.compression_method == 0 ? info.compressed_size : info.compressed_size * kMaxDeflateRatio + kRatioSlack;
        if (info.uncompressed_size > kMaxMemberBytes || info.uncompressed_size > producible) {
            return Lookup::Refused;
        }
        size = info.uncompressed_size;
        return Lookup::Found;
    }
    return Lookup::Missing;
}

bool ZipReader::hasMember(const std::string& name) {
    std::uint64_t size = 0;
    // A refused member still counts as present.
    return locate(name, size) != Lookup::Missing;
}

std::optional<std::uint64_t> ZipReader::memberSize(const std::string& name) {
    std::uint64_t size = 0;
    if (locate(name, size) != Lookup::Found) {
        return std::nullopt;
    }
    return size;
}

bool ZipReader::readMember(const std::string& name, std::span<std::uint8_t> out) {
    const std::unique_ptr<ZipMemberReader> member = openMember(name);
    return member != nullptr && member->read(out) && member->finish();
}

std::unique_ptr<ZipMemberReader> ZipReader::openMember(const std::string& name) {
    std::uint64_t size = 0;
    // unzOpenCurrentFile reads the local header; the file is closed again once the data offset is
    // known.
    if (locate(name, size) != Lookup::Found || unzOpenCurrentFile(handle_) != UNZ_OK) {
        return nullptr;
    }
    // minizip has compared the local header with the directory and found where the data starts;
    // the data itself is inflated here, straight from the archive's bytes, so that the CRC can be
    // kept with a faster routine than the one minizip calls.
    unz_file_info64 info{};
    const bool described = unzGetCurrentFileInfo64(handle_, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK;
    const ZPOS64_T start = unzGetCurrentFileZStreamPos64(handle_);
    unzCloseCurrentFile(handle_);
    const std::span<const std::uint8_t> archive = stream_->readable;
    const bool stored = info.compression_method == 0;
    // An encrypted member could only be inflated into garbage: it is refused at once.
    if (!described || (info.flag & 1U) != 0 || start > archive.size() ||
        (!stored && info.compression_method != Z_DEFLATED)) {
        return nullptr;
    }
    std::unique_ptr<ZipMemberReader> member(new ZipMemberReader());
    // The data is clamped to the archive's end, so a cut-off archive yields a shorter span and
    // reading fails once it runs out.
    member->compressed_ = archive.subspan(
        static_cast<std::size_t>(start),
        static_cast<std::size_t>(std::min<std::uint64_t>(info.compressed_size, archive.size() - start)));
    member->size_ = size;
    member->expectedCrc_ = static_cast<std::uint32_t>(info.crc);
    member->stored_ = stored;
    if (!stored) {
        member->inflater_ = std::make_unique<ZipInflater>();
        if (!member->inflater_->started) {
            return nullptr;
        }
    }
    return member;
}

ZipMemberReader::~ZipMemberReader() = default;

bool ZipMemberReader::read(std::span<std::uint8_t> out) {
    // A read past the declared size fails, and so does every read after any failure.
    if (failed_ || out.size() > size_ - done_) {
        failed_ = true;
        return false;
    }
    if (stored_) {
        // A stored member's bytes are copied unchanged; too few left is a failure.
        failed_ = compressed_.size() < out.size();
        if (!failed_) {
            std::copy_n(compressed_.begin(), out.size(), out.begin());
            compressed_ = compressed_.subspan(out.size());
        }
    } else {
        failed_ = !inflateInto(out);
    }
    if (failed_) {
        return false;
    }
    if (!out.empty()) { // libdeflate takes a null buffer for a fresh start
        crc_ = static_cast<std::uint32_t>(libdeflate_crc32(crc_, out.data(), out.size()));
    }
    done_ += out.size();
    return true;
}

bool ZipMemberReader::inflateInto(std::span<std::uint8_t> out) {
    z_stream& z = inflater_->stream;
    constexpr std::size_t kMaxStep = std::size_t{1} << 30; // zlib counts in unsigned int
    std::size_t filled = 0;
    while (filled < out.size()) {
        // Input is refilled only once zlib has used all of the previous piece, at most kMaxStep at
        // a time.
        if (z.avail_in == 0 && !compressed_.empty()) {
            const std::size_t take = std::min(compressed_.size(), kMaxStep);
            z.next_in = const_cast<Bytef*>(compressed_.data()); // zlib never writes through it
            z.avail_in = static_cast<uInt>(take);
            compressed_ = compressed_.subspan(take);
        }
        const auto room = static_cast<uInt>(std::min(out.size() - filled, kMaxStep));
        z.next_out = out.data() + filled;
        z.avail_out = room;
        // Z_SYNC_FLUSH makes inflate hand out all the output it can in this call.
        const int status = inflate(&z, Z_SYNC_FLUSH);
        filled += room - z.avail_out;
        if (status == Z_STREAM_END) {
            // The data ends here: the member is short of its declared size unless `out` is full.
            return filled == out.size();
        }
        // No progress without more input, and there is none: the data is cut short.
        const bool starved = status == Z_BUF_ERROR && z.avail_in == 0 && compressed_.empty();
        if ((status != Z_OK && status != Z_BUF_ERROR) || starved) {
            return false;
        }
    }
    return true;
}

bool ZipMemberReader::finish() const {
    // A partial read passes unchecked; a whole one needs the CRC built in read to equal the
    // directory's.
    return !failed_ && (done_ < size_ || crc_ == expectedCrc_);
}

} // namespace mv::store
