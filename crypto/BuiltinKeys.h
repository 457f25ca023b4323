#pragma once

#include <string>

namespace mv::crypto {

// Keys that every copy of the program must share to read another's files. They are part of the
// file format, so they cannot be settings; they are assembled character by character at run time
// so that no key stands whole in the binary.
std::string rc4DefaultKey(); // 18 printable characters
std::string wrapKey();       // 19 printable characters
std::string formatKey();     // 22 printable characters; the database format uses the first 16

} // namespace mv::crypto
