// SPDX-License-Identifier: MIT
#include "textfile/cp932_validity.h"

#include "textfile/cp932_conversion.h"

namespace {

// The default character stands for what the table has no character for; the
// code page's own ・ is the pair 81 45.
constexpr unsigned char kMiddleDotLead = 0x81, kMiddleDotTrail = 0x45;

}  // namespace

bool isValidCodePage932(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const unsigned char b = p[i];
        const unsigned row = cp932::kLeadRow[b];
        if (row == 0) {
            if (cp932::kSingleByte[b] == cp932::kDefaultChar)
                return false;
            ++i;
            continue;
        }
        if (i + 1 == size)
            return false;  // a lead byte at the end
        const unsigned char trail = p[i + 1];
        const char16_t ch = cp932::kPairs[row - 1][trail];
        if (ch == 0)
            return false;  // no trail byte
        if (ch == cp932::kDefaultChar && !(b == kMiddleDotLead && trail == kMiddleDotTrail))
            return false;  // a pair the code page does not assign
        i += 2;
    }
    return true;
}

bool isCodePage932Character(char16_t unit) {
    if ((unit & 0xF800) == 0xD800)
        return false;  // half of a character beyond the BMP, which the code page has none of
    const char16_t in[1] = {unit};
    char bytes[2];
    char* written = bytes;
    cp932::encodeOne(in, in + 1, written);
    const auto* from = reinterpret_cast<const unsigned char*>(bytes);
    const auto* end = reinterpret_cast<const unsigned char*>(written);
    char16_t back[2];
    char16_t* read = back;
    return cp932::decodeOne(from, end, read) == end && read == back + 1 && back[0] == unit;
}
