#include "storage/NameMatcher.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace quarrow {

namespace {

bool isAscii(std::string_view text)
{
    unsigned char any = 0;
    for (char c : text)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

// Looks for a lower-case ASCII needle in a name's bytes, a needle letter also accepting its capital: setting
// bit 5 of a byte turns exactly a capital and its small letter into the small letter, so one comparison decides.
// Tells at the same time whether every byte of the name is ASCII, so that most names are read only once.
bool containsFolded(std::string_view name, std::string_view needle, const unsigned char* caseBits, bool& ascii)
{
    const auto* n = reinterpret_cast<const unsigned char*>(name.data());
    const auto* k = reinterpret_cast<const unsigned char*>(needle.data());
    unsigned char any = 0;
    std::size_t seen = 0;
    bool found = false;
    if (needle.size() <= name.size()) {
        const std::size_t last = name.size() - needle.size();
        for (; seen <= last; ++seen) {
            any |= n[seen];
            if ((n[seen] | caseBits[0]) != k[0]) continue;
            std::size_t j = 1;
            while (j < needle.size() && (n[seen + j] | caseBits[j]) == k[j])
                ++j;
            if (j == needle.size()) {
                found = true;
                break;
            }
        }
    }
    for (; seen < name.size(); ++seen)
        any |= n[seen];
    ascii = any < 0x80;
    return found;
}

bool containsWitness(std::string_view name, char witness)
{
    const char capital = witness >= 'a' && witness <= 'z' ? static_cast<char>(witness - ('a' - 'A')) : witness;
    for (char c : name)
        if (c == witness || c == capital) return true;
    return false;
}

bool continuation(unsigned char c, unsigned char low = 0x80, unsigned char high = 0xBF)
{
    return c >= low && c <= high;
}

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0 when there is none.
std::size_t sequenceLength(std::string_view s)
{
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return s.size() >= 2 && continuation(at(1)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return s.size() >= 3 && continuation(at(1), low, high) && continuation(at(2)) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return s.size() >= 4 && continuation(at(1), low, high) && continuation(at(2)) && continuation(at(3)) ? 4 : 0;
    }
    return 0;
}

void appendLowercased(std::string& out, std::string_view utf8)
{
    if (utf8.empty()) return;
    // Composed, as the needle is: names written decomposed (e and a combining accent) are the same text.
    const QByteArray lowered = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))
                                   .toLower()
                                   .normalized(QString::NormalizationForm_C)
                                   .toUtf8();
    out.append(lowered.constData(), static_cast<std::size_t>(lowered.size()));
}

} // namespace

NameMatcher::NameMatcher(const QString& needle)
    : needle_(needle.normalized(QString::NormalizationForm_C).toUtf8().toStdString())
{
    asciiNeedle_ = isAscii(needle_);
    caseBits_.reserve(needle_.size());
    for (char c : needle_)
        caseBits_.push_back(c >= 'a' && c <= 'z' ? 0x20 : 0);
    // Lower-casing and composition turn only four characters outside ASCII into ASCII: the Kelvin sign (k),
    // the capital I with a dot (i and a combining dot), the Greek question mark (;) and the Greek varia (`).
    // Any other ASCII byte of the needle must stand in a matching name already, in one case or the other.
    if (asciiNeedle_) {
        for (char c : needle_)
            if (c != 'k' && c != 'i' && c != ';' && c != '`') {
                witness_ = c;
                break;
            }
    }
}

std::string NameMatcher::lowercased(std::string_view name)
{
    std::string out;
    out.reserve(name.size() + 8);
    std::size_t runStart = 0, i = 0;
    while (i < name.size()) {
        const std::size_t length = sequenceLength(name.substr(i));
        if (length > 0) {
            i += length;
            continue;
        }
        appendLowercased(out, name.substr(runStart, i - runStart));
        out += name[i];
        runStart = ++i;
    }
    appendLowercased(out, name.substr(runStart));
    return out;
}

bool NameMatcher::matches(std::string_view name)
{
    if (needle_.empty()) return true;
    if (asciiNeedle_) {
        bool ascii = false;
        const bool found = containsFolded(name, needle_, caseBits_.data(), ascii);
        if (ascii) return found;
        if (!found && witness_ && !containsWitness(name, witness_)) return false;
    } else if (isAscii(name)) {
        return false;
    }
    // Outside ASCII a match in the bytes proves nothing either way: composition can join a letter to the
    // accent after it, and a few characters lower-case to ASCII.
    scratch_ = lowercased(name);
    return scratch_.find(needle_) != std::string::npos;
}

} // namespace quarrow
