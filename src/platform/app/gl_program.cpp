/*
 * Builds one program from two shader texts and serves its uniform locations from a cache. A failed
 * compile is logged but still attached; the link check decides whether the id survives.
 */
#include "platform/app/gl_program.hpp"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include "platform/core/log.hpp"

namespace wm {
namespace {

GLuint Compile(GLenum kind, const std::string& text) {
  GLuint s = glCreateShader(kind);
  const char* src = text.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error("Shader does not compile: {}", log);
  }
  return s;
}

}  // namespace

GlProgram::GlProgram(const char* vertex, const char* fragment, const std::string& defines) {
  const std::string head = "#version 330 core\n" + defines;
  GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex), fs = Compile(GL_FRAGMENT_SHADER, head + fragment);
  m_id = glCreateProgram();
  glAttachShader(m_id, vs);
  glAttachShader(m_id, fs);
  glLinkProgram(m_id);
  // An attached shader is merely flagged here and lives until the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(m_id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(m_id, sizeof log, nullptr, log);
    Log::Error("Shader program does not link: {}", log);
    glDeleteProgram(m_id);
    m_id = 0;
  }
}

GlProgram::~GlProgram() {
  if (m_id) glDeleteProgram(m_id);
}

// Cached locations belong to one program, so they move with its id; zeroing the source keeps its
// destructor from deleting the program now held here.
GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
  if (this != &o) {
    if (m_id) glDeleteProgram(m_id);
    m_id = o.m_id;
    m_uniforms = std::move(o.m_uniforms);
    o.m_id = 0;
  }
  return *this;
}

int GlProgram::Uniform(const char* name) {
  if (!m_id) return -1;
  auto it = m_uniforms.find(name);
  // A -1 is cached too, so absent names are not queried again.
  if (it == m_uniforms.end()) it = m_uniforms.emplace(name, glGetUniformLocation(m_id, name)).first;
  return it->second;
}

}  // namespace wm
