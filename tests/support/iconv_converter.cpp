// SPDX-License-Identifier: MIT
#include "support/iconv_converter.h"

#include <cerrno>

#include "core/runtime_error.h"

namespace {
const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);
}

IconvConverter::IconvConverter(const char* toCode, const char* fromCode)
    : cd_(iconv_open(toCode, fromCode)) {
    if (cd_ == kInvalid)
        throw RuntimeError(QStringLiteral("no conversion from %1 to %2")
                               .arg(QLatin1StringView(fromCode), QLatin1StringView(toCode)));
}

IconvConverter::~IconvConverter() {
    iconv_close(cd_);
}

IconvConverter::Stop IconvConverter::convert(const char*& in, std::size_t& inLeft, char*& out,
                                             std::size_t& outLeft) {
    // The encodings used here are stateless; the reset only guards against a
    // state left over from an earlier call that stopped half-way.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* inCursor = const_cast<char*>(in);  // iconv never writes through it
    const std::size_t result = iconv(cd_, &inCursor, &inLeft, &out, &outLeft);
    const int error = errno;
    in = inCursor;
    if (result != static_cast<std::size_t>(-1))
        return Stop::Done;
    switch (error) {
        case EILSEQ:
            return Stop::BadInput;
        case EINVAL:
            return Stop::TruncatedInput;
        case E2BIG:
            return Stop::OutputFull;
        default:
            throw RuntimeError(QStringLiteral("character conversion failed"));
    }
}
