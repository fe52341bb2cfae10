/*
 * Builds the tester panel's list from one of two sources, the places under pointToTele or the
 * entries of the process asset. A tab handler sets count, and for the two real lists cheatingType,
 * then Refresh destroys the old rows and has MakeRow clone a template for each index. The same
 * cheatingType later tells a clicked row what to do. No row is built until OnFirstFrame sets
 * isInit.
 */
#include "tester/cheating_manager.hpp"

#include "platform/io/resources.hpp"
#include "tester/cheating_item.hpp"

WM_REGISTER_COMPONENT(CheatingManager) {
  r.Field("btnBack", &CheatingManager::btnBack).Field("pointToTele", &CheatingManager::pointToTele);
  r.Field("scrollHightScore", &CheatingManager::scrollHightScore);
  r.Field("tabLocations", &CheatingManager::tabLocations).Field("tabProcesses", &CheatingManager::tabProcesses);
  r.Field("tabEmpty", &CheatingManager::tabEmpty);
}

void CheatingManager::OnCreated() {
  Instance = this;
  if (wm::Button* b = btnBack.Get()) m_subs.Add(b->onClick, [this] { Show(false); });
  if (wm::Button* b = tabLocations.Get()) m_subs.Add(b->onClick, [this] { ShowListLocationToTele(true); });
  if (wm::Button* b = tabProcesses.Get()) m_subs.Add(b->onClick, [this] { ShowListProcessInGame(true); });
  if (wm::Button* b = tabEmpty.Get()) m_subs.Add(b->onClick, [this] { CommingSun(true); });
  listLocation.clear();
  if (wm::GameObject* places = pointToTele.Get())
    for (const auto& child : places->Children()) listLocation.emplace_back(child.get());
  cheatingType = CheatingTypeEnum::TelePort;
  count = static_cast<int32_t>(listLocation.size());
  processConfig = wm::Resources::Load<ProcessCheating>(kProcessAssetPath);
  if (!processConfig) wm::Log::Warn("Not found {}", kProcessAssetPath);
  // Closes the panel on any teleport, including those of processes 1 and 2; the other processes
  // raise no teleport, so this handler leaves the panel open for them.
  m_subs.Add(CheatingItem::OnTelePort, [this](wm::Vec3) { Show(false); });
}

void CheatingManager::OnFirstFrame() {
  isInit = true;
  Refresh();
}

void CheatingManager::Show(bool visible) { GetGameObject().SetActive(visible); }

void CheatingManager::ShowListLocationToTele(bool value) {
  if (!value || !isInit) return;
  count = static_cast<int32_t>(listLocation.size());
  cheatingType = CheatingTypeEnum::TelePort;
  Refresh();
}

void CheatingManager::ShowListProcessInGame(bool value) {
  if (!value || !isInit) return;
  // Without the loaded asset the tab shows an empty list.
  count = processConfig ? static_cast<int32_t>(processConfig->ListProcess.size()) : 0;
  cheatingType = CheatingTypeEnum::ProcessInGame;
  Refresh();
}

// Empties the list through count alone; cheatingType keeps the value of the last tab.
void CheatingManager::CommingSun(bool value) {
  if (!value || !isInit) return;
  count = 0;
  Refresh();
}

void CheatingManager::Refresh() {
  if (!isInit) return;
  for (auto& row : m_rows)
    if (wm::GameObject* o = row.Get()) GetWorld().Destroy(o);
  m_rows.clear();
  for (int i = 0; i < count; ++i)
    if (CheatingItem* row = MakeRow(i)) m_rows.emplace_back(&row->GetGameObject());
}

CheatingItem* CheatingManager::MakeRow(int i) {
  if (i < 0 || i >= count) return nullptr;
  wm::GameObject* content = scrollHightScore.Get();
  wm::GameObject* rowTemplate = content ? content->Find(kRowTemplateName) : nullptr;
  if (!rowTemplate) return nullptr;
  if (cheatingType == CheatingTypeEnum::ProcessInGame) {
    if (!processConfig || i >= static_cast<int>(processConfig->ListProcess.size())) return nullptr;
  } else if (i >= static_cast<int>(listLocation.size()) || !listLocation[i].Get()) {
    // A place that is gone gives no row, yet the others keep their number and height: with the
    // second of three missing, rows 1 and 3 show with a gap between.
    return nullptr;
  }
  wm::GameObject* copy = GetWorld().Instantiate(*rowTemplate, content);
  // Shows the copy even when the template is kept inactive.
  copy->SetActive(true);
  auto* row = copy->GetComponent<CheatingItem>();
  if (!row) return nullptr;
  if (cheatingType == CheatingTypeEnum::ProcessInGame)
    row->InitData(i + 1, processConfig->ListProcess[i]);
  else
    row->InitData(i + 1, *listLocation[i].Get());
  // Laid out one under the other from the top of the list.
  if (auto* rect = copy->GetComponent<wm::RectLayout>()) rect->offset.y = rect->offset.y - static_cast<float>(i) * rect->size.y;
  return row;
}

// Rows whose object is gone are skipped, so a position in the result need not match the row's
// number.
std::vector<CheatingItem*> CheatingManager::Rows() const {
  std::vector<CheatingItem*> rows;
  for (const auto& ref : m_rows)
    if (wm::GameObject* o = ref.Get())
      if (auto* row = o->GetComponent<CheatingItem>()) rows.push_back(row);
  return rows;
}
