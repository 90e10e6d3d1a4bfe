#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

// A text of at most 255 code page 866 bytes. An append past the limit drops
// the excess, as the program's texts always have.
class ByteString {
 public:
  static constexpr std::size_t CAPACITY = 255;

  void append(std::uint8_t byte) {
    if (size_ < CAPACITY) {
      bytes_[size_++] = byte;
    }
  }
  void append(std::span<const std::uint8_t> bytes) {
    const std::size_t count = std::min(bytes.size(), CAPACITY - size_);
    std::copy_n(bytes.data(), count, bytes_ + size_);
    size_ += count;
  }
  void clear() { size_ = 0; }

  const std::uint8_t* data() const { return bytes_; }
  std::size_t size() const { return size_; }

 private:
  std::uint8_t bytes_[CAPACITY] = {};
  std::size_t size_ = 0;
};
