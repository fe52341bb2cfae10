#pragma once
// A linked OpenGL program from vertex and fragment text, each prefixed with `#define`s, and its
// uniforms by name. A shader that does not compile or link is logged and leaves id 0.
#include <cstdint>
#include <string>
#include <unordered_map>

namespace wm {

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const char* vertex, const char* fragment, const std::string& defines = {});
  ~GlProgram();
  GlProgram(GlProgram&& o) noexcept { *this = std::move(o); }
  GlProgram& operator=(GlProgram&& o) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  uint32_t Id() const { return m_id; }
  // -1 when the program has no such (active) uniform; looked up once.
  int Uniform(const char* name);

 private:
  uint32_t m_id = 0;
  std::unordered_map<std::string, int> m_uniforms;
};

}  // namespace wm
