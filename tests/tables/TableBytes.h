#pragma once
// A small writer of raw table-file bytes for tests: anything, including files no real writer makes.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "tables/Table.h"
#include "tables/TableManager.h"

namespace tables_test {

struct Bytes {
    std::vector<std::uint8_t> b;

    template <class T>
    Bytes& put(T v) {
        std::uint8_t raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        b.insert(b.end(), raw, raw + sizeof(T));
        return *this;
    }
    Bytes& u8(std::uint8_t v) { return put(v); }
    Bytes& u32(std::uint32_t v) { return put(v); }
    Bytes& i32(std::int32_t v) { return put(v); }
    Bytes& raw(std::string_view s) {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& raw(const Bytes& other) {
        b.insert(b.end(), other.b.begin(), other.b.end());
        return *this;
    }
    Bytes& str(std::string_view s) { return u32(std::uint32_t(s.size())).raw(s); }
    Bytes& tag(std::uint16_t type, std::uint16_t index) { return u32(QuendraTable::MakeTag(type, index)); }
    // Field helpers by tag.
    Bytes& int32Field(std::uint32_t tagValue, std::int32_t v) { return u32(tagValue).i32(v); }
    Bytes& stringField(std::uint32_t tagValue, std::string_view s) { return u32(tagValue).str(s); }

    Bytes& header(std::uint32_t version = 4) { return str("TABTOY").u32(version); }
    // A row: its exact size word, then its fields.
    Bytes& row(const Bytes& fields) { return u32(std::uint32_t(fields.b.size())).raw(fields); }
    // A table: tag, name, row count, rows.
    Bytes& table(std::string_view name, std::initializer_list<Bytes> rows) {
        u32(QuendraTable::TableTag).str(name).u32(std::uint32_t(rows.size()));
        for (const auto& r : rows) row(r);
        return *this;
    }
    std::size_t size() const { return b.size(); }
};

inline Bytes EventRow(std::int32_t id, std::int32_t difficulty, std::int32_t target) {
    return Bytes().int32Field(0x00020000, id).int32Field(0x00020001, difficulty).int32Field(0x00020002, target);
}

// Reads a whole file into a fresh table set; rethrows the reader's error.
inline void ReadInto(const Bytes& file, QuendraTable::Table& table) {
    QuendraTable::TableStream stream(file.b.data(), file.b.size());
    QuendraTable::TableReader reader(stream);
    table.Deserialize(reader);
}

// The reader's message for a file, or "" when it reads.
inline std::string ReadError(const Bytes& file) {
    QuendraTable::Table table;
    try {
        ReadInto(file, table);
    } catch (const QuendraTable::TableException& e) {
        return e.what();
    }
    return "";
}

}  // namespace tables_test
