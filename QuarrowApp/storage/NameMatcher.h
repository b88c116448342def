// Whether a name, lower-cased with the full Unicode mapping independent of the locale, contains a needle.
// Names are the tree's raw bytes: most are ASCII and are decided byte by byte, without building a string;
// others are lower-cased run by run of valid UTF-8, and a byte that is not UTF-8 stays as it is, so that the
// rest of such a name can still be found. Both sides are compared composed (NFC), so that a name written with
// combining accents is found by the same letters typed precomposed.
#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace quarrow {

class NameMatcher {
  public:
    // `needle` is lower-cased already.
    explicit NameMatcher(const QString& needle);

    // Not for concurrent use: a name that is not ASCII is lower-cased into the matcher's own buffer.
    bool matches(std::string_view name);

    // The name lower-cased and composed into UTF-8, bytes that are not UTF-8 copied as they are.
    static std::string lowercased(std::string_view name);

  private:
    std::string needle_; // UTF-8
    bool asciiNeedle_ = true;
    std::vector<unsigned char> caseBits_; // per needle byte: 0x20 for a letter, else 0
    char witness_ = 0;                    // an ASCII byte of the needle that every matching name holds as it is, or 0
    std::string scratch_;
};

} // namespace quarrow
