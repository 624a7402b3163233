#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tables/TableStream.h"

namespace QuendraTable {

// Type of a tagged value: the high 16 bits of a tag. List types are 100 + the element type.
enum class FieldType : std::uint16_t {
    None = 0,
    Int16 = 1,
    Int32 = 2,
    Int64 = 3,
    UInt16 = 4,
    UInt32 = 5,
    UInt64 = 6,
    Float = 7,
    String = 8,
    Bool = 9,
    Enum = 10,
    Struct = 11,
    Double = 12,
};
constexpr std::uint16_t ListOf(FieldType element) { return static_cast<std::uint16_t>(100 + static_cast<int>(element)); }
constexpr std::uint32_t MakeTag(std::uint16_t type, std::uint16_t index) { return (std::uint32_t(type) << 16) | index; }
constexpr std::uint32_t MakeTag(FieldType type, std::uint16_t index) { return MakeTag(static_cast<std::uint16_t>(type), index); }

// The tag that introduces a table at the top level of a file: field 0, list of structs.
constexpr std::uint32_t TableTag = 0x006F0000;

// A format error of a table file; what() is one of the four messages below.
class TableException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kInvalidFile = "Invalid tabtoy file";
inline constexpr const char* kInvalidVersion = "Invalid tabtoy version";
inline constexpr const char* kOutOfBound = "Out of struct bound";
inline constexpr const char* kInvalidTagType = "Invalid tag type";

class TableReader;

// Every row class reads itself from a reader positioned at its first tag.
class ITableSerializable {
public:
    virtual ~ITableSerializable() = default;
    virtual void Deserialize(TableReader& reader) = 0;

protected:
    ITableSerializable() = default;
    ITableSerializable(const ITableSerializable&) = default;
    ITableSerializable(ITableSerializable&&) = default;
    ITableSerializable& operator=(const ITableSerializable&) = default;
    ITableSerializable& operator=(ITableSerializable&&) = default;
};

// Reads the tag-length-value table format. A reader and the child readers made from it share one
// stream and so one position; each has its own bound that no read may pass. Reads are also checked
// against the real end of the data, so a size word that points past the end fails cleanly instead of
// reading out of range.
class TableReader {
public:
    static constexpr std::uint32_t FileVersion = 4;

    // Replace backslash + "n" by a line feed in every string read. Off unless a caller sets it.
    bool ConvertNewLine = false;

    // A reader over a whole file: bound = the stream's length.
    explicit TableReader(TableStream& stream);
    TableReader(TableStream& stream, std::int64_t boundpos);
    // A child reader for one struct; shares the parent's stream and takes its ConvertNewLine.
    TableReader(TableReader& reader, std::int64_t boundpos);

    bool IsDataEnough(std::uint32_t size) const;
    void ValidateDataBound(std::uint32_t size) const;
    void ConsumeData(std::uint32_t size);

    void ReadHeader();
    bool ReadTag(std::uint32_t& tag);

    void ReadInt16(std::int16_t& value);
    void ReadInt32(std::int32_t& value);
    void ReadInt64(std::int64_t& value);
    void ReadUInt16(std::uint16_t& value);
    void ReadUInt32(std::uint32_t& value);
    void ReadUInt64(std::uint64_t& value);
    void ReadFloat(float& value);
    void ReadDouble(double& value);
    void ReadBool(bool& value);
    void ReadString(std::string& value);
    template <class T>
    void ReadEnum(T& value) {
        std::int32_t raw = 0;
        ReadInt32(raw);
        value = static_cast<T>(raw);
    }

    // List forms: each reads ONE element and appends it (a list is written as repeated tags).
    void ReadInt16(std::vector<std::int16_t>& list);
    void ReadInt32(std::vector<std::int32_t>& list);
    void ReadInt64(std::vector<std::int64_t>& list);
    void ReadUInt16(std::vector<std::uint16_t>& list);
    void ReadUInt32(std::vector<std::uint32_t>& list);
    void ReadUInt64(std::vector<std::uint64_t>& list);
    void ReadFloat(std::vector<float>& list);
    void ReadBool(std::vector<bool>& list);
    void ReadString(std::vector<std::string>& list);
    template <class T>
    void ReadEnum(std::vector<T>& list) {
        T value{};
        ReadEnum(value);
        list.push_back(value);
    }

    // One row: size word s, then the row's fields read by a child reader bounded at s bytes on.
    // The position is left where the row's reading stopped, not moved to the child's bound.
    template <class T>
    void ReadStruct(T& value) {
        std::uint32_t size = 0;
        ReadUInt32(size);
        TableReader child(*this, Position() + size);
        value = T();
        value.Deserialize(child);
    }

    // A list of rows: count c, then c rows, each appended.
    template <class T>
    void ReadStruct(std::vector<T>& list) {
        ReadStructs<T>([&list](T&& row) { list.push_back(std::move(row)); });
    }

    // As the list form, but each row is handed to onRow as it is read. Nothing is reserved from the
    // count: it comes from the file and may be hostile; every row costs at least its size word, so
    // the loop ends at the end of the data.
    template <class T, class OnRow>
    void ReadStructs(OnRow&& onRow) {
        std::uint32_t count = 0;
        ReadUInt32(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            T row;
            ReadStruct(row);
            onRow(std::move(row));
        }
    }

    // Reads past the value behind a tag the caller does not know.
    void SkipFiled(std::uint32_t tag);

    std::int64_t Position() const { return _binaryReader->Position(); }
    std::int64_t BoundPos() const { return _boundPos; }

private:
    // Checks the bound and the end of the data, then returns the bytes and advances.
    const std::uint8_t* Take(std::uint32_t size);
    template <class T>
    T ReadScalar();

    TableStream* _binaryReader;
    std::int64_t _boundPos;
};

// Decodes UTF-8, replacing every invalid sequence by U+FFFD (as the shared decoder of all readers).
void DecodeUtf8(const std::uint8_t* data, std::size_t size, std::string& out);

}  // namespace QuendraTable
