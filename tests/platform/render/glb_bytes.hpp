#pragma once
// A binary glTF file of a document and its one buffer, as test fixtures write them: the
// buffer's length is set, the JSON chunk padded with spaces and the binary chunk with zeros.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace wm::test {

inline std::vector<uint8_t> GlbBytes(nlohmann::json doc, std::vector<uint8_t> bin) {
  doc["buffers"] = nlohmann::json::array({{{"byteLength", bin.size()}}});
  std::string json = doc.dump();
  while (json.size() % 4) json += ' ';
  while (bin.size() % 4) bin.push_back(0);
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i))); };
  u32(0x46546C67);  // "glTF"
  u32(2);
  u32(uint32_t(12 + 8 + json.size() + 8 + bin.size()));
  u32(uint32_t(json.size()));
  u32(0x4E4F534A);  // "JSON"
  out.insert(out.end(), json.begin(), json.end());
  u32(uint32_t(bin.size()));
  u32(0x004E4942);  // "BIN\0"
  out.insert(out.end(), bin.begin(), bin.end());
  return out;
}

}  // namespace wm::test
