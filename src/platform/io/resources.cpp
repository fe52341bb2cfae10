/*
 * Loads JSON documents from the assets' "resources" folder and builds typed records from them,
 * keeping both in a process-wide cache so that repeated requests share one object. LoadRecord gets
 * its document through LoadJson, so that is cached as well. CheckAll runs the same loads over the
 * whole folder, which brings content errors out before the files are first needed.
 */
#include "platform/io/resources.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/core/content_error.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/io/field_json.hpp"
#include "platform/io/file_io.hpp"
#include "platform/io/json_checked.hpp"

namespace wm {
namespace {

struct Cache {
  std::map<std::string, std::shared_ptr<const Json>> json;
  std::map<std::string, std::shared_ptr<const void>> records;  // key: path + "|" + type
};
Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

std::string Resources::FilePath(const std::string& path) { return AssetFolder::Path() + "/resources/" + path + ".json"; }

std::shared_ptr<const Json> Resources::LoadJson(const std::string& path) {
  Cache& c = TheCache();
  if (auto it = c.json.find(path); it != c.json.end()) return it->second;
  if (std::string why = CheckContentPath(path); !why.empty())
    throw ContentError("resource path '" + path + "': " + why);
  std::string file = FilePath(path);
  auto text = ReadAssetText(file, true);
  // A missing file is not cached, so a later call looks for it again.
  if (!text) return nullptr;
  auto doc = std::make_shared<Json>();
  std::string error;
  if (!ParseJson(*text, *doc, error)) throw ContentError(file + ": " + error);
  c.json[path] = doc;
  return doc;
}

std::shared_ptr<const void> Resources::LoadRecord(const std::string& path, const RecordType& type) {
  Cache& c = TheCache();
  std::string key = path + "|" + type.name;
  if (auto it = c.records.find(key); it != c.records.end()) return it->second;
  auto doc = LoadJson(path);
  // A document of another type gives null, not an error. `contains` must come before the const
  // `[]`, which requires the key to exist.
  if (!doc || !doc->is_object() || !doc->contains("type") || (*doc)["type"] != type.name) return nullptr;
  std::shared_ptr<void> made = type.makeShared();
  FieldReader reader{FilePath(path), "", nullptr};
  reader.ReadRecord(type, made.get(), *doc, "type");
  // Stored only after ReadRecord returns, so a throw leaves no half-filled record in the cache.
  c.records[key] = made;
  return made;
}

void Resources::CheckAll() {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(AssetFolder::Path()) / "resources";
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return;
  std::vector<std::string> paths;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    std::string rel = it->path().lexically_relative(root).string();
    // Cuts ".json", giving the form LoadJson takes: "ui/menu.json" has 12 characters and becomes
    // "ui/menu" with 7.
    paths.push_back(rel.substr(0, rel.size() - 5));
  }
  std::sort(paths.begin(), paths.end());  // the same first error on every machine
  for (const std::string& path : paths) {
    auto doc = LoadJson(path);
    if (!doc || !doc->is_object()) continue;
    auto type = doc->find("type");
    if (type == doc->end() || !type->is_string()) continue;
    const RecordType* record = TypeRegistry::Get().Find(type->get<std::string>());
    // LoadRecord calls makeShared, so types without it are skipped; their files have still been
    // parsed above.
    if (record && !record->isComponent && record->makeShared) LoadRecord(path, *record);
  }
}

// Both maps go together, as records are built from the cached documents. Callers holding a
// shared_ptr keep their old object, while the next load makes a new one.
void Resources::ClearCache() {
  TheCache().json.clear();
  TheCache().records.clear();
}

}  // namespace wm
