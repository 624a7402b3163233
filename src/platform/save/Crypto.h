#pragma once
#include <optional>
#include <string>
#include <string_view>

// Encryption of whole save files: AES-256-GCM under a key derived from a password with
// PBKDF2-HMAC-SHA256, a fresh random salt and IV for every write.
// Layout: magic (8) | iterations (4, little-endian) | salt (16) | IV (12) | ciphertext | tag (16).
// The magic and iteration count are authenticated too.
namespace save::crypto {

inline constexpr std::string_view kMagic = "SAVEAES1";

bool LooksEncrypted(std::string_view bytes);

// The sealed file, or none with the reason in error.
std::optional<std::string> Encrypt(std::string_view plain, const std::string& password, std::string* error);
// The plain text, or none (wrong password, damaged or cut short) with the reason in error.
std::optional<std::string> Decrypt(std::string_view sealed, const std::string& password, std::string* error);

}  // namespace save::crypto
