#pragma once
// ListView: a vertical list that shows only the rows in view. It asks a row
// provider for the row of an index as the index scrolls into view, and takes
// rows that scroll out back into a pool for the provider to reuse, so a list of
// 100,000 entries keeps a screenful of row objects.
//
//   list.Init(50, [this](ListView& l, int i) -> GameObject* {
//     GameObject* row = l.NewRow();          // a pooled copy of rowTemplate
//     row->GetComponent<MyRow>()->Fill(m_data[i]);
//     return row;                            // or null: no row at that index
//   });
//
// Rows are laid out in the late step: anchored to the top of `content`, each
// `rowHeight` reference pixels high, scrolled by Scroll().
// Limits and quirks:
//  - An index whose provider returned null stays empty until RefreshAll() or a
//    new row count; it is not asked again while it stays in view.
//  - With no RectLayout, the viewport is `viewportHeight` pixels high.
#include <functional>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/signal.hpp"

namespace wm {

class GameObject;

class ListView : public Component {
  WM_COMPONENT(ListView, Component)
 public:
  using RowProvider = std::function<GameObject*(ListView&, int index)>;

  Ref<GameObject> rowTemplate;  // an inactive row object
  Ref<GameObject> content;      // the rows' parent (default: this object)
  float rowHeight = 64;         // reference pixels
  float viewportHeight = 0;     // 0: the height of this object's RectLayout

  void Init(int rowCount, RowProvider provider);
  void SetRowCount(int rowCount, bool resetScroll = true);
  int RowCount() const { return m_rowCount; }
  // Every shown row goes back to the pool and is asked for again.
  void RefreshAll();
  // A row for the provider to fill: from the pool, or a new copy of the template.
  GameObject* NewRow();

  float Scroll() const { return m_scroll; }
  float MaxScroll() const;
  void SetScroll(float offset);
  void ScrollBy(float delta) { SetScroll(m_scroll + delta); }
  Signal<float> onScrolled;

  // The shown row of `index`, or null.
  GameObject* RowAt(int index) const;
  int ShownCount() const;  // rows on screen now
  int PooledCount() const { return static_cast<int>(m_pool.size()); }
  // Lays out now instead of at the late step (tests, benchmarks).
  void Layout();

 protected:
  void OnLateFrame() override;

 private:
  struct Shown {
    int index;
    Ref<GameObject> row;  // null: the provider had no row
  };
  float Viewport() const;
  void Release(Shown& s);
  void Place(GameObject& row, int index) const;

  RowProvider m_provider;
  int m_rowCount = 0;
  float m_scroll = 0;
  std::vector<Shown> m_shown;  // ascending index
  std::vector<Ref<GameObject>> m_pool;
};

}  // namespace wm
