/*
 * Reads little-endian table data from a TableStream: header, tags, scalars, strings and skipped
 * fields. These reads go through Take, which checks both the reader's bound and the real end of
 * the data before it moves the position, so a truncated file raises a TableException. A reader
 * built from another one shares its stream, and with it the position, but has its own bound.
 * Strings pass through DecodeUtf8, which replaces ill-formed bytes instead of failing.
 */
#include "tables/TableReader.h"

#include <bit>
#include <cstring>

namespace QuendraTable {

namespace {

// The three UTF-8 bytes of U+FFFD, the replacement character.
constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at p (1 to 4), or 0 when it is not one; on 0, *valid
// holds how many bytes form the longest valid prefix (at least 1), which one U+FFFD replaces.
std::size_t SequenceLength(const std::uint8_t* p, std::size_t left, std::size_t* valid) {
    const std::uint8_t b0 = p[0];
    std::size_t need;
    std::uint8_t lo = 0x80, hi = 0xBF;  // range of the second byte
    if (b0 < 0x80) return 1;
    // C0 and C1 could only begin overlong forms of ASCII, so two-byte sequences start at C2.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 3;
        // After E0, a second byte below A0 would be an overlong form; after ED, one above 9F would
        // encode a surrogate.
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 4;
        // After F0, a second byte below 90 would be overlong; after F4, one above 8F would pass
        // U+10FFFF.
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        *valid = 1;
        return 0;
    }
    std::size_t i = 1;
    // For E2 82 41, need is 3 and 82 fits, but 41 is below 80, so the loop stops at i = 2. The two
    // bytes become one replacement and 41 is read afresh as a letter.
    for (; i < need; ++i) {
        if (i >= left) break;
        const std::uint8_t b = p[i];
        const std::uint8_t l = i == 1 ? lo : 0x80;
        const std::uint8_t h = i == 1 ? hi : 0xBF;
        if (b < l || b > h) break;
    }
    if (i == need) return need;
    *valid = i;
    return 0;
}

}  // namespace

// Well-formed input is copied by one assign at the end; only the first bad byte switches to
// building out piece by piece. For 41 FF 42 the run "A" is appended, then the replacement, and the
// closing append adds "B".
void DecodeUtf8(const std::uint8_t* data, std::size_t size, std::string& out) {
    std::size_t i = 0;
    // Plain ASCII, eight bytes at a time: the common case of keys and most texts.
    while (i + 8 <= size) {
        std::uint64_t word;
        // Copied with memcpy because data + i need not be aligned for a 64-bit read.
        std::memcpy(&word, data + i, 8);
        // A set high bit in one of the eight bytes means the word is not pure ASCII. i stays at
        // the start of the word, and the loop below goes through it byte by byte.
        if (word & 0x8080808080808080ULL) break;
        i += 8;
    }
    // Starts at 0 and not at i, so the ASCII prefix skipped above belongs to the first run.
    std::size_t runStart = 0;
    bool replaced = false;
    while (i < size) {
        if (data[i] < 0x80) {
            ++i;
            continue;
        }
        std::size_t valid = 0;
        const std::size_t n = SequenceLength(data + i, size - i, &valid);
        if (n) {
            i += n;
            continue;
        }
        if (!replaced) {
            out.clear();
            replaced = true;
        }
        out.append(reinterpret_cast<const char*>(data + runStart), i - runStart);
        out.append(kReplacement, 3);
        i += valid;
        runStart = i;
    }
    if (!replaced) {
        out.assign(reinterpret_cast<const char*>(data), size);
    } else {
        out.append(reinterpret_cast<const char*>(data + runStart), size - runStart);
    }
}

TableReader::TableReader(TableStream& stream) : _binaryReader(&stream), _boundPos(stream.Length()) {}

TableReader::TableReader(TableStream& stream, std::int64_t boundpos) : _binaryReader(&stream), _boundPos(boundpos) {}

// The child reads from the same stream, so whatever it consumes moves the parent's position too.
TableReader::TableReader(TableReader& reader, std::int64_t boundpos)
    : ConvertNewLine(reader.ConvertNewLine), _binaryReader(reader._binaryReader), _boundPos(boundpos) {}

bool TableReader::IsDataEnough(std::uint32_t size) const {
    // Summed in 64 bits, so a huge length from the file cannot wrap around and pass the test.
    return Position() + static_cast<std::int64_t>(size) <= _boundPos;
}

void TableReader::ValidateDataBound(std::uint32_t size) const {
    if (!IsDataEnough(size)) throw TableException(kOutOfBound);
}

// The result points into the stream's own data and is valid no longer than that data. The position
// moves only after both checks, so a failed Take leaves it unchanged.
const std::uint8_t* TableReader::Take(std::uint32_t size) {
    ValidateDataBound(size);
    const std::int64_t pos = _binaryReader->Position();
    // A child bound is never compared with the data, so the real end is checked here as well.
    if (pos < 0 || pos + static_cast<std::int64_t>(size) > _binaryReader->Length()) throw TableException(kOutOfBound);
    _binaryReader->SetPosition(pos + size);
    return _binaryReader->Data() + pos;
}

void TableReader::ConsumeData(std::uint32_t size) { Take(size); }

template <class T>
T TableReader::ReadScalar() {
    static_assert(std::endian::native == std::endian::little, "the table format is little-endian");
    T value;
    // The address can fall anywhere in the file, so memcpy is used instead of an aligned load.
    std::memcpy(&value, Take(sizeof(T)), sizeof(T));
    return value;
}

// The magic is a length-prefixed string, so a foreign file often fails with kOutOfBound before the
// comparison: one starting with "abcd" asks for 0x64636261 bytes.
void TableReader::ReadHeader() {
    std::string magic;
    ReadString(magic);
    if (magic != "TABTOY") throw TableException(kInvalidFile);
    std::uint32_t version = 0;
    ReadUInt32(version);
    if (version != FileVersion) throw TableException(kInvalidVersion);
}

bool TableReader::ReadTag(std::uint32_t& tag) {
    // Fewer than four bytes before the bound count as the normal end, so one to three left over
    // are ignored.
    if (!IsDataEnough(4)) return false;
    ReadUInt32(tag);
    return true;
}

void TableReader::ReadInt16(std::int16_t& value) { value = ReadScalar<std::int16_t>(); }
void TableReader::ReadInt32(std::int32_t& value) { value = ReadScalar<std::int32_t>(); }
void TableReader::ReadInt64(std::int64_t& value) { value = ReadScalar<std::int64_t>(); }
void TableReader::ReadUInt16(std::uint16_t& value) { value = ReadScalar<std::uint16_t>(); }
void TableReader::ReadUInt32(std::uint32_t& value) { value = ReadScalar<std::uint32_t>(); }
void TableReader::ReadUInt64(std::uint64_t& value) { value = ReadScalar<std::uint64_t>(); }
void TableReader::ReadFloat(float& value) { value = ReadScalar<float>(); }
void TableReader::ReadDouble(double& value) { value = ReadScalar<double>(); }
void TableReader::ReadBool(bool& value) { value = ReadScalar<std::uint8_t>() != 0; }

void TableReader::ReadString(std::string& value) {
    // The length counts bytes, not characters.
    std::uint32_t size = 0;
    ReadUInt32(size);
    const std::uint8_t* bytes = Take(size);
    DecodeUtf8(bytes, size, value);
    if (ConvertNewLine) {
        std::size_t at = 0;
        // Turns a written backslash and n into a real line break. The text shrinks by one
        // character each time, and the search goes on behind the new break.
        while ((at = value.find("\\n", at)) != std::string::npos) {
            value.replace(at, 2, "\n");
            ++at;
        }
    }
}

// The list overloads append one element per call and do not clear what the list already holds.
void TableReader::ReadInt16(std::vector<std::int16_t>& list) { list.push_back(ReadScalar<std::int16_t>()); }
void TableReader::ReadInt32(std::vector<std::int32_t>& list) { list.push_back(ReadScalar<std::int32_t>()); }
void TableReader::ReadInt64(std::vector<std::int64_t>& list) { list.push_back(ReadScalar<std::int64_t>()); }
void TableReader::ReadUInt16(std::vector<std::uint16_t>& list) { list.push_back(ReadScalar<std::uint16_t>()); }
void TableReader::ReadUInt32(std::vector<std::uint32_t>& list) { list.push_back(ReadScalar<std::uint32_t>()); }
void TableReader::ReadUInt64(std::vector<std::uint64_t>& list) { list.push_back(ReadScalar<std::uint64_t>()); }
void TableReader::ReadFloat(std::vector<float>& list) { list.push_back(ReadScalar<float>()); }
void TableReader::ReadBool(std::vector<bool>& list) { list.push_back(ReadScalar<std::uint8_t>() != 0); }
void TableReader::ReadString(std::vector<std::string>& list) {
    std::string value;
    ReadString(value);
    list.push_back(std::move(value));
}

// Moves past a field without storing it. The upper 16 bits of the tag give the type, and types 101
// to 110 consume one element of the type 100 lower: tag 0x00660001 has type 102 and is skipped
// like type 2.
void TableReader::SkipFiled(std::uint32_t tag) {
    const std::uint32_t type = tag >> 16;
    const std::uint32_t element = type > 100 ? type - 100 : type;
    // This type holds a count and then that many length-prefixed blocks, so each size must be read
    // to find the next block.
    if (type == 111) {
        std::uint32_t count = 0;
        ReadUInt32(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t size = 0;
            ReadUInt32(size);
            ConsumeData(size);
        }
        return;
    }
    if ((type >= 1 && type <= 10) || type == 12 || (type >= 101 && type <= 110)) {
        switch (static_cast<FieldType>(element)) {
            case FieldType::Int16:
            case FieldType::UInt16:
                ConsumeData(2);
                return;
            case FieldType::Int32:
            case FieldType::UInt32:
            case FieldType::Float:
            case FieldType::Enum:
                ConsumeData(4);
                return;
            case FieldType::Int64:
            case FieldType::UInt64:
            case FieldType::Double:
                ConsumeData(8);
                return;
            case FieldType::Bool:
                ConsumeData(1);
                return;
            case FieldType::String: {
                std::uint32_t size = 0;
                ReadUInt32(size);
                ConsumeData(size);
                return;
            }
            default:
                break;
        }
    }
    // Without a known size the next tag cannot be found, so the read has to stop. Types 0, 11, 100
    // and those from 112 up are among the ones that end here.
    throw TableException(kInvalidTagType);
}

}  // namespace QuendraTable
