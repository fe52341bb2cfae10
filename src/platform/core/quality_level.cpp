#include "platform/core/quality_level.hpp"

#include <algorithm>

namespace wm {
namespace {
int g_level = QualityLevel::kCount - 1;
constexpr QualitySettings kLevels[QualityLevel::kCount] = {
    {28, 0.11f, 0.05f, 2},  // Low: short sight, thick fog, a weak lamp
    {42, 0.08f, 0.03f, 4},  // Medium
    {60, 0.06f, 0.02f, 8},  // High
};
}  // namespace

void QualityLevel::Set(int level) { g_level = level; }
int QualityLevel::Get() { return g_level; }
QualitySettings QualityLevel::Current() { return kLevels[std::clamp(g_level, 0, kCount - 1)]; }

}  // namespace wm
