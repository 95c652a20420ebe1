// Text in another encoding than UTF-8, for pages as a results site may
// send them.
#pragma once

#include <iconv.h>

#include <stdexcept>
#include <string>

namespace qudrim::testing {

// Converts UTF-8 text into the named iconv encoding in a single call. It throws std::runtime_error
// when iconv has no such converter or when the conversion stops.
inline std::string converted(const std::string& utf8, const char* encoding)
{
    iconv_t cd = iconv_open(encoding, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("no converter to ") + encoding);
    // The output buffer is four bytes per input byte plus 16; dstLeft later tells how much of it
    // went unused.
    std::string in = utf8, out(utf8.size() * 4 + 16, '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t srcLeft = in.size(), dstLeft = out.size();
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1))
        throw std::runtime_error(std::string("not convertible to ") + encoding);
    // Trims the buffer to the bytes that iconv actually wrote.
    out.resize(out.size() - dstLeft);
    return out;
}

inline std::string toGbk(const std::string& utf8) { return converted(utf8, "GBK"); }

}  // namespace qudrim::testing
