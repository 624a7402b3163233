#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace QuendraTable {

// A seekable stream over the bytes of a table file, held in memory. It either owns its bytes or
// borrows them from the caller (who keeps them alive while the stream is in use).
class TableStream {
public:
    TableStream() = default;
    explicit TableStream(std::vector<std::uint8_t> bytes)
        : mOwned(std::move(bytes)), mData(mOwned.data()), mLength(static_cast<std::int64_t>(mOwned.size())) {}
    TableStream(const std::uint8_t* data, std::size_t size)
        : mData(data), mLength(static_cast<std::int64_t>(size)) {}

    // Moving keeps the owned buffer in place, so mData stays valid; a copy would not.
    TableStream(TableStream&&) = default;
    TableStream& operator=(TableStream&&) = default;
    TableStream(const TableStream&) = delete;
    TableStream& operator=(const TableStream&) = delete;

    std::int64_t Length() const { return mLength; }
    std::int64_t Position() const { return mPosition; }
    // Any position may be set, also past the end; reads check the end themselves.
    void SetPosition(std::int64_t position) { mPosition = position; }
    const std::uint8_t* Data() const { return mData; }

private:
    std::vector<std::uint8_t> mOwned;
    const std::uint8_t* mData = nullptr;
    std::int64_t mLength = 0;
    std::int64_t mPosition = 0;
};

}  // namespace QuendraTable
