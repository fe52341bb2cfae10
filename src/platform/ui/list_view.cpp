/*
 * Keeps row objects only for the indices in view. The setters just store the count and scroll
 * offset; Layout, run in the late step, works out the visible range, releases rows outside it and
 * asks the provider for the indices that are new. Released rows are deactivated and pooled, and
 * NewRow hands them out again before it copies the template. RefreshAll empties the shown list, so
 * the next Layout asks for every visible row afresh.
 */
#include "platform/ui/list_view.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/world.hpp"
#include "platform/ui/widgets.hpp"

namespace wm {

WM_REGISTER_COMPONENT(ListView) {
  r.Field("rowTemplate", &ListView::rowTemplate).Field("content", &ListView::content);
  r.Field("rowHeight", &ListView::rowHeight).Field("viewportHeight", &ListView::viewportHeight);
}

void ListView::Init(int rowCount, RowProvider provider) {
  m_provider = std::move(provider);
  SetRowCount(rowCount, true);
}

void ListView::SetRowCount(int rowCount, bool resetScroll) {
  m_rowCount = std::max(0, rowCount);
  if (resetScroll) m_scroll = 0;
  RefreshAll();
}

void ListView::RefreshAll() {
  for (auto& s : m_shown) Release(s);
  m_shown.clear();
  // Setting the same offset again clamps it to the current row count, so a list that shrank does
  // not stay scrolled past its end.
  SetScroll(m_scroll);
}

float ListView::Viewport() const {
  if (viewportHeight > 0) return viewportHeight;
  auto* layout = GetGameObject().GetComponent<RectLayout>();
  return layout ? std::max(layout->size.y, 0.0f) : 0.0f;
}

// 50 rows of 64 in a 640 viewport can scroll 3200 - 640 = 2560; a list shorter than the viewport
// gives 0.
float ListView::MaxScroll() const { return std::max(0.0f, m_rowCount * rowHeight - Viewport()); }

void ListView::SetScroll(float offset) {
  float clamped = std::clamp(offset, 0.0f, MaxScroll());
  bool changed = clamped != m_scroll;
  m_scroll = clamped;
  if (changed) onScrolled.Raise(m_scroll);
}

GameObject* ListView::NewRow() {
  // A pooled row may have been destroyed meanwhile, so entries that no longer resolve are dropped
  // until a live one turns up.
  while (!m_pool.empty()) {
    GameObject* row = m_pool.back().Get();
    m_pool.pop_back();
    if (row) {
      row->SetActive(true);
      return row;
    }
  }
  GameObject* templ = rowTemplate.Get();
  if (!templ) return nullptr;
  GameObject* parent = content.Get() ? content.Get() : &GetGameObject();
  GameObject* row = GetWorld().Instantiate(*templ, parent);
  row->SetActive(true);
  return row;
}

void ListView::Release(Shown& s) {
  if (GameObject* row = s.row.Get()) {
    row->SetActive(false);
    m_pool.emplace_back(row);
  }
  s.row = nullptr;
}

void ListView::Place(GameObject& row, int index) const {
  auto* layout = row.GetComponent<RectLayout>();
  if (!layout) return;
  layout->anchorMin = {0, 1};
  layout->anchorMax = {1, 1};
  layout->size = {layout->size.x, rowHeight};
  // The offset is that of the row's centre, hence the half row: index 2 at height 64 and scroll
  // 100 gives -(128 - 100) - 32 = -60.
  layout->offset = {layout->offset.x, -(index * rowHeight - m_scroll) - rowHeight * 0.5f};
}

GameObject* ListView::RowAt(int index) const {
  for (const auto& s : m_shown)
    if (s.index == index) return s.row.Get();
  return nullptr;
}

int ListView::ShownCount() const {
  int n = 0;
  for (const auto& s : m_shown) n += s.row.Get() != nullptr;
  return n;
}

void ListView::OnLateFrame() { Layout(); }

void ListView::Layout() {
  if (rowHeight <= 0 || !m_provider) return;
  int first = std::max(0, int(std::floor(m_scroll / rowHeight)));
  // Scroll 100 with viewport 640 and height 64 shows rows 1 to 11. A bottom edge exactly on a row
  // border includes the row just below it.
  int last = std::min(m_rowCount - 1, int(std::floor((m_scroll + Viewport()) / rowHeight)));
  // Rows out of view go back to the pool first, so the new ones can reuse them.
  std::vector<Shown> kept;
  // Clamped before the cast, because a negative count would turn into a huge size_t.
  kept.reserve(size_t(std::max(0, last - first + 1)));
  for (auto& s : m_shown) {
    if (s.index < first || s.index > last) Release(s);
    else kept.push_back(s);
  }
  m_shown.clear();
  size_t k = 0;
  for (int i = first; i <= last; ++i) {
    // Both lists ascend by index, so a single cursor into the kept rows is enough.
    if (k < kept.size() && kept[k].index == i) {
      m_shown.push_back(kept[k++]);
    } else {
      GameObject* row = m_provider(*this, i);
      m_shown.push_back({i, row});
    }
    if (GameObject* row = m_shown.back().row.Get()) Place(*row, i);
  }
}

}  // namespace wm
