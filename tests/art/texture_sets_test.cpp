// The tiling texture sets tools/art/textures.py bakes into assets/textures: every set the material
// library names is there as three opaque 8-bit RGB maps, each map repeats without a seam, each
// holds a picture (a bake gone wrong comes out black, flat or with its channels mixed up), and all
// of them together stay inside the download budget.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "art/blender_run.hpp"
#include "support/test_world.hpp"

namespace art_test {
namespace {

namespace fs = std::filesystem;

const std::string kTextures = std::string(WM_SOURCE_DIR) + "/assets/textures";
const char* const kMaps[] = {"color", "normal", "mr"};

struct Rgb {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> px;  // rows top first, 3 bytes a pixel

  int At(int x, int y, int c) const { return px[(static_cast<size_t>(y) * width + x) * 3 + c]; }
};

std::optional<Rgb> Load(const std::string& path) {
  Rgb img;
  int comp = 0;
  unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &comp, 3);
  if (!data) {
    ADD_FAILURE() << path << " cannot be read: " << stbi_failure_reason();
    return std::nullopt;
  }
  img.px.assign(data, data + static_cast<size_t>(img.width) * img.height * 3);
  stbi_image_free(data);
  return img;
}

// The texture sets common.py's MATERIALS names (the first field of each entry), in its order.
std::vector<std::string> MaterialSets() {
  std::ifstream in(std::string(WM_SOURCE_DIR) + "/tools/art/common.py");
  const std::regex entry(R"re(^\s*"\w+":\s*\("(\w+)",)re");
  std::vector<std::string> sets;
  std::set<std::string> seen;
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, m, entry) && seen.insert(m[1]).second) sets.push_back(m[1]);
  return sets;
}

std::vector<std::string> PngsIn(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".png") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

bool PowerOfTwo(int n) { return n >= 64 && (n & (n - 1)) == 0; }

// How the wrap-around step (last column to first, or last row to first) compares with the largest
// step between two neighbouring columns (rows) inside the map, each averaged along its length, on
// the worse of the two axes. A map that tiles has its grout, seams and board ends at the border as
// well as inside, so it stays about 1 or below; a seam stands above every inside step.
double SeamRatio(const Rgb& img) {
  std::vector<double> cols(img.width, 0.0), rows(img.height, 0.0);  // step from index i to i + 1
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      for (int c = 0; c < 3; ++c) {
        const int here = img.At(x, y, c);
        cols[x] += std::abs(img.At((x + 1) % img.width, y, c) - here);
        rows[y] += std::abs(img.At(x, (y + 1) % img.height, c) - here);
      }
  auto ratio = [](const std::vector<double>& steps, double length) {
    const double inside = *std::max_element(steps.begin(), steps.end() - 1) / length;
    return (steps.back() / length + 0.5) / (inside + 0.5);
  };
  return std::max(ratio(cols, 3.0 * img.height), ratio(rows, 3.0 * img.width));
}

TEST(TextureSets, TheSeamMeasureTellsARepeatFromARamp) {
  struct Case {
    const char* what;
    double (*value)(int x, int y);
    bool tiles;
  };
  const Case cases[] = {
      {"a sine with whole periods", [](int x, int y) { return 128 + 90 * std::sin(2 * M_PI * (3 * x + 2 * y) / 64.0); }, true},
      {"a ramp across the map", [](int x, int) { return 20 + 3.5 * x; }, false},
      {"a sine a little short of whole periods", [](int x, int) { return 128 + 90 * std::sin(2 * M_PI * x / 60.0); }, false},
  };
  for (const Case& c : cases) {
    Rgb img{64, 64, std::vector<unsigned char>(64 * 64 * 3)};
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        for (int ch = 0; ch < 3; ++ch) img.px[(y * 64 + x) * 3 + ch] = static_cast<unsigned char>(c.value(x, y));
    EXPECT_EQ(SeamRatio(img) < 1.5, c.tiles) << c.what << ": ratio " << SeamRatio(img);
  }
  // A real map cut short of its repeat: its grain no longer meets across the border.
  const auto wood = Load(kTextures + "/wood_dark_color.png");
  ASSERT_TRUE(wood);
  Rgb cut{wood->width * 7 / 8, wood->height, {}};
  for (int y = 0; y < cut.height; ++y)
    for (int x = 0; x < cut.width; ++x)
      for (int c = 0; c < 3; ++c) cut.px.push_back(static_cast<unsigned char>(wood->At(x, y, c)));
  EXPECT_LT(SeamRatio(*wood), 1.5);
  EXPECT_GT(SeamRatio(cut), 1.5);
}

TEST(TextureSets, EverySetTheMaterialsNameHasItsThreeMaps) {
  const auto sets = MaterialSets();
  ASSERT_GT(sets.size(), 10u) << "no texture sets read from tools/art/common.py's MATERIALS";
  for (const auto& set : sets) {
    int size[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
      const std::string path = kTextures + "/" + set + "_" + kMaps[i] + ".png";
      int w = 0, h = 0, comp = 0;
      if (!stbi_info(path.c_str(), &w, &h, &comp)) {
        ADD_FAILURE() << path << " is missing or not an image (bake it with tools/art/textures.py)";
        continue;
      }
      EXPECT_EQ(comp, 3) << path << " should be RGB without alpha";
      EXPECT_FALSE(stbi_is_16_bit(path.c_str())) << path << " should be 8 bits a channel";
      EXPECT_TRUE(w == h && PowerOfTwo(w)) << path << " is " << w << "x" << h;
      size[i] = w;
    }
    EXPECT_EQ(size[1], size[0]) << set << ": the normal map should match the colour map";
    EXPECT_TRUE(size[2] == size[0] || 2 * size[2] == size[0]) << set << ": the mr map is " << size[2];
  }
}

TEST(TextureSets, EveryMapTilesWithoutASeam) {
  for (const auto& path : PngsIn(kTextures)) {
    const auto img = Load(path);
    if (img) {
      EXPECT_LT(SeamRatio(*img), 1.5) << path << " shows a seam where it repeats";
    }
  }
}

TEST(TextureSets, EveryMapHoldsAPicture) {
  for (const auto& path : PngsIn(kTextures)) {
    const auto img = Load(path);
    if (!img) continue;
    const size_t n = static_cast<size_t>(img->width) * img->height;
    double mean[3] = {0, 0, 0}, var = 0;
    size_t extreme = 0;
    for (size_t i = 0; i < n; ++i) {
      const unsigned char* p = &img->px[i * 3];
      for (int c = 0; c < 3; ++c) mean[c] += p[c];
      if (std::max({p[0], p[1], p[2]}) < 4 || std::min({p[0], p[1], p[2]}) > 251) ++extreme;
    }
    for (double& m : mean) m /= n;
    for (size_t i = 0; i < n; ++i) var += std::pow(img->px[i * 3 + 1] - mean[1], 2);
    const std::string name = fs::path(path).stem().string();
    if (name.ends_with("_color")) {
      EXPECT_LT(extreme, n / 100) << path << ": colour should stay off pure black and pure white";
      EXPECT_GT(std::sqrt(var / n), 1.0) << path << " is one flat colour";
    } else if (name.ends_with("_normal")) {
      // Tangent-space normals point out of the surface (blue high) and lean every way about equally.
      EXPECT_GT(mean[2], 200) << path << " does not read as a tangent-space normal map";
      EXPECT_NEAR(mean[0], 128, 12) << path;
      EXPECT_NEAR(mean[1], 128, 12) << path;
    } else if (name.ends_with("_mr")) {
      EXPECT_GT(mean[1], 10) << path << ": roughness (green) is all but zero";
    } else {
      ADD_FAILURE() << path << " is none of a set's colour, normal or mr map";
    }
  }
}

// The white tiles' bevels slope down into the grout, so beside each grout line the normal leans
// towards it: green above 128 under a line and below 128 over it (green is up the image, the
// renderer's convention), red below 128 right of a line and above 128 left of it.
TEST(TextureSets, NormalsLeanIntoTheGroutWithGreenUp) {
  const auto colour = Load(kTextures + "/tiles_white_color.png");
  const auto normal = Load(kTextures + "/tiles_white_normal.png");
  ASSERT_TRUE(colour && normal);
  ASSERT_EQ(colour->width, normal->width);
  const int size = colour->width;
  for (int axis = 0; axis < 2; ++axis) {  // 0: grout rows and the green channel; 1: columns and red
    auto at = [&](const Rgb& img, int line, int along, int c) {
      return axis == 0 ? img.At(along, line, c) : img.At(line, along, c);
    };
    std::vector<double> lum(size, 0.0), lean(size, 0.0);
    for (int line = 0; line < size; ++line)
      for (int along = 0; along < size; ++along) {
        lum[line] += (at(*colour, line, along, 0) + at(*colour, line, along, 1) + at(*colour, line, along, 2)) / 3.0 / size;
        lean[line] += at(*normal, line, along, axis == 0 ? 1 : 0) / double(size);
      }
    std::vector<double> sorted = lum;
    std::sort(sorted.begin(), sorted.end());
    const double grout = 0.6 * sorted[size / 2];
    int lines = 0;
    for (int line = 0; line < size; ++line) {
      const int prev = (line + size - 1) % size;
      if (!(lum[line] < grout && lum[prev] >= grout)) continue;  // the first line of a grout run
      int end = line;
      while (lum[(end + 1) % size] < grout) end = (end + 1) % size;
      const double before = (lean[(line + size - 1) % size] + lean[(line + size - 2) % size]) / 2;
      const double after = (lean[(end + 1) % size] + lean[(end + 2) % size]) / 2;
      // Rows: under the line (after) leans up, green high. Columns: right of it (after) leans left, red low.
      EXPECT_LT(axis == 0 ? before : after, 106) << (axis ? "column " : "row ") << line;
      EXPECT_GT(axis == 0 ? after : before, 150) << (axis ? "column " : "row ") << line;
      ++lines;
    }
    EXPECT_GE(lines, 2) << "no grout lines found along " << (axis ? "columns" : "rows");
  }
}

TEST(TextureSets, AllOfThemStayUnder25MB) {
  uintmax_t total = 0;
  for (const auto& path : PngsIn(kTextures)) total += fs::file_size(path);
  EXPECT_GT(total, 0u);
  EXPECT_LT(total, 25u * 1000 * 1000) << "the texture folder holds " << total << " bytes";
}

TEST(TextureBake, SameInputsGiveSameBytes) {
  if (!BlenderInstalled())
    GTEST_SKIP() << "Blender is not installed (scripts/setup_art.sh installs it): the texture bake is not checked";
  wm::test::TempFolder out;
  const std::string script = std::string(WM_SOURCE_DIR) + "/tools/art/textures.py";
  for (const char* run : {"a", "b"})
    ASSERT_EQ(RunBlender(script, "--only tiles_checker,fabric --size-scale 0.125 --out '" + out.File(run) + "'",
                         out.File("blender.log")),
              0)
        << Slurp(out.File("blender.log"));
  const auto files = PngsIn(out.File("a"));
  ASSERT_EQ(files.size(), 6u) << Slurp(out.File("blender.log"));
  for (const auto& a : files) {
    const std::string b = out.File("b") + "/" + fs::path(a).filename().string();
    EXPECT_EQ(Slurp(a), Slurp(b)) << fs::path(a).filename() << " differs between two bakes";
  }
}

}  // namespace
}  // namespace art_test
