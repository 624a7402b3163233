#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "tables/Table.h"
#include "tables/TableSchema.h"

namespace tabletool {

// Writes the table format: header, then tables of rows whose size words are exact. Fields holding
// their default (0, "", empty list) are left out; a reader gives them the same default.
class TableWriter {
public:
    void WriteHeader() {
        WriteString("TABTOY");
        WriteUInt32(QuendraTable::TableReader::FileVersion);
    }
    void WriteUInt32(std::uint32_t v) { Append(&v, 4); }
    void WriteInt32(std::int32_t v) { Append(&v, 4); }
    void WriteString(std::string_view s) {
        WriteUInt32(static_cast<std::uint32_t>(s.size()));
        Append(s.data(), s.size());
    }

    template <class Row>
    void WriteRow(const Row& row) {
        const std::size_t sizeAt = mBytes.size();
        WriteUInt32(0);
        QuendraTable::ForEachField<Row>([&](const auto& field) { WriteField(QuendraTable::TagOf(field), row.*field.member); });
        const auto size = static_cast<std::uint32_t>(mBytes.size() - sizeAt - 4);
        std::memcpy(mBytes.data() + sizeAt, &size, 4);
    }

    // A table: its tag and name, the row count, then each row in the dictionary's order.
    template <class Dict>
    void WriteTable(std::string_view name, const Dict& dict) {
        WriteUInt32(QuendraTable::TableTag);
        WriteString(name);
        WriteUInt32(static_cast<std::uint32_t>(dict.size()));
        for (const auto& entry : dict) WriteRow(entry.second);
    }

    const std::vector<std::uint8_t>& bytes() const { return mBytes; }
    std::vector<std::uint8_t> Take() { return std::move(mBytes); }

private:
    void Append(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        mBytes.insert(mBytes.end(), b, b + n);
    }
    void WriteField(std::uint32_t tag, std::int32_t v) {
        if (v == 0) return;
        WriteUInt32(tag);
        WriteInt32(v);
    }
    void WriteField(std::uint32_t tag, const std::string& v) {
        if (v.empty()) return;
        WriteUInt32(tag);
        WriteString(v);
    }
    // A list is one tag per element, in order.
    void WriteField(std::uint32_t tag, const std::vector<std::int32_t>& v) {
        for (std::int32_t e : v) {
            WriteUInt32(tag);
            WriteInt32(e);
        }
    }

    std::vector<std::uint8_t> mBytes;
};

// The whole table set as a file: every one of the tables, empty ones included, in list order.
std::vector<std::uint8_t> WriteTableFile(const QuendraTable::Table& table);

}  // namespace tabletool
