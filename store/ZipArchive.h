#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mv::store {

struct ZipMemoryStream;

// ZIP archives built and read in memory through minizip, so that the file itself is written in
// one atomic step and read in one bounded step.

// zlib's own default level, the balance of size and speed it recommends.
inline constexpr int kDefaultDeflateLevel = -1;

struct ZipMember {
    std::string name;
    std::span<const std::uint8_t> content;
    // 1 (fastest) to 9 (smallest), or kDefaultDeflateLevel.
    int level = kDefaultDeflateLevel;
};

// Every member deflated. None when minizip reports any failure.
std::optional<std::vector<std::uint8_t>> buildZip(const std::vector<ZipMember>& members);

// Builds an archive in memory one member after the other; a member's content may arrive in
// pieces, so that it never has to exist in one piece beside the archive.
class ZipWriter {
public:
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // `size` is the member's whole length: a member of 4 GiB or more needs ZIP64 fields.
    bool beginMember(const std::string& name, std::uint64_t size, int level = kDefaultDeflateLevel);
    bool write(std::span<const std::uint8_t> bytes);
    bool endMember();
    // The archive; none when any step failed.
    std::optional<std::vector<std::uint8_t>> finish();

private:
    std::unique_ptr<struct ZipMemoryStream> stream_;
    void* handle_ = nullptr;
    bool inMember_ = false;
    bool failed_ = false;
};

// Largest member the reader inflates; more than any real database needs.
inline constexpr std::uint64_t kMaxMemberBytes = std::uint64_t{1} << 30;

// One member inflated straight from the archive's bytes, piece after piece into the caller's
// buffers. The CRC is kept up along the way, while each piece is still in the cache, so a member
// can be read into a small reused buffer as well as into one that holds it whole.
class ZipMemberReader {
public:
    ~ZipMemberReader();
    ZipMemberReader(const ZipMemberReader&) = delete;
    ZipMemberReader& operator=(const ZipMemberReader&) = delete;

    // The declared inflated size.
    std::uint64_t size() const { return size_; }
    // Fills `out` with the member's next bytes; false when the member ends before, is damaged or
    // `out` reaches past the declared size.
    bool read(std::span<std::uint8_t> out);
    // After the last read: true when the member was read whole and its CRC matches, or when only
    // a part of it was read (a part has nothing to check it by).
    bool finish() const;

private:
    friend class ZipReader;
    ZipMemberReader() = default;
    bool inflateInto(std::span<std::uint8_t> out);

    std::unique_ptr<struct ZipInflater> inflater_;
    std::span<const std::uint8_t> compressed_;
    std::uint64_t size_ = 0;
    std::uint64_t done_ = 0;
    std::uint32_t crc_ = 0;
    std::uint32_t expectedCrc_ = 0;
    bool stored_ = false;
    bool failed_ = false;
};

// Reads members of an archive held in memory. Member names match without regard to ASCII case.
// The archive's claims are checked before anything is allocated: a member whose declared size is
// above kMaxMemberBytes, or more than deflate could produce from its compressed size, is refused.
class ZipReader {
public:
    explicit ZipReader(std::span<const std::uint8_t> archive);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool isOpen() const { return handle_ != nullptr; }
    bool hasMember(const std::string& name);
    // The declared inflated size, when the member exists and its claim is believable.
    std::optional<std::uint64_t> memberSize(const std::string& name);
    // Inflates the first `out.size()` bytes of the member into `out` (the member must hold at
    // least that many). When the whole member is read its CRC is checked too.
    bool readMember(const std::string& name, std::span<std::uint8_t> out);
    // The member to read piece by piece; none when it is missing, refused or its local header
    // does not match the directory. Valid while the reader lives.
    std::unique_ptr<ZipMemberReader> openMember(const std::string& name);

private:
    enum class Lookup { Missing, Refused, Found };
    Lookup locate(const std::string& name, std::uint64_t& size);

    std::unique_ptr<struct ZipMemoryStream> stream_;
    void* handle_ = nullptr;
};

} // namespace mv::store
