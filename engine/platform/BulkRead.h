// Bulk directory reads with attributes: a stand-in for the platform's getattrlistbulk on systems
// without it. Records are written in the platform's documented layout, so the engine's one decoder
// reads them the same way everywhere.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quarrow::platform {

inline constexpr std::uint16_t ATTR_BIT_MAP_COUNT = 5;

// Common attributes.
inline constexpr std::uint32_t ATTR_CMN_NAME = 0x00000001;
inline constexpr std::uint32_t ATTR_CMN_OBJTYPE = 0x00000008;
inline constexpr std::uint32_t ATTR_CMN_MODTIME = 0x00000400;
inline constexpr std::uint32_t ATTR_CMN_FILEID = 0x02000000;
inline constexpr std::uint32_t ATTR_CMN_ERROR = 0x20000000;
inline constexpr std::uint32_t ATTR_CMN_RETURNED_ATTRS = 0x80000000;

// File attributes.
inline constexpr std::uint32_t ATTR_FILE_LINKCOUNT = 0x00000001;
inline constexpr std::uint32_t ATTR_FILE_ALLOCSIZE = 0x00000004;

// Object types.
inline constexpr std::uint32_t VREG = 1;
inline constexpr std::uint32_t VDIR = 2;
inline constexpr std::uint32_t VBLK = 3;
inline constexpr std::uint32_t VCHR = 4;
inline constexpr std::uint32_t VLNK = 5;
inline constexpr std::uint32_t VSOCK = 6;
inline constexpr std::uint32_t VFIFO = 7;

struct AttrList {
    std::uint16_t bitmapcount = ATTR_BIT_MAP_COUNT;
    std::uint16_t reserved = 0;
    std::uint32_t commonattr = 0;
    std::uint32_t volattr = 0;
    std::uint32_t dirattr = 0;
    std::uint32_t fileattr = 0;
    std::uint32_t forkattr = 0;
};

// Fills `buffer` with one record per entry of the open folder `dirFD` (never "." or ".."), continuing
// where the previous call on the same descriptor stopped. Returns the number of records, 0 at the end
// of the folder, or -1 with errno set. Only the attributes above are supported; file attributes are
// returned for entries that are not folders. An entry whose attributes cannot be read carries its
// errno in ATTR_CMN_ERROR; one that no longer exists when its attributes are read gives no record.
int getattrlistbulk(int dirFD, const AttrList& attrs, void* buffer, std::size_t bufferSize,
                    std::uint64_t options);

}  // namespace quarrow::platform
