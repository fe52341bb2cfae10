// make_video_frames: paints the pictures of the intro video (the night drive that ends in
// the crash) and writes its asset. The ending's pictures are rendered from the figure models
// by tools/art/ending_video.py.
//   make_video_frames [assets folder]   (default: the tree's assets/)
// Pictures are 480x270 PNGs under resources/Video/<name>/; the assets list them
// with their durations and name the sound track its audio source plays.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

// Pictures are built in memory as float colours, layer on layer from back to front: a shape
// function gives each pixel a coverage, and Fill or Add applies a colour by it. NightDrive, Flash
// and Wreck each compose one scene this way. In main, the `video` lambda darkens a copy of each
// picture, writes it as a numbered PNG and collects its path and duration, then WriteAsset lists
// them as JSON. Later layers hide or brighten earlier ones, so the order of the paint calls is
// part of each image.
constexpr int kW = 480, kH = 270;

// Channels are nominally 0..1 but may go beyond while layers are added; Write clamps them only at
// the end.
struct Rgb {
  float r, g, b;
};
// `t` isn't clamped here, so callers must keep it in 0..1; Fill and Sky both do.
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

struct Picture {
  std::vector<Rgb> px = std::vector<Rgb>(kW * kH, Rgb{0, 0, 0});
  // Row by row, with no bounds check: x must stay below kW and y below kH.
  Rgb& at(int x, int y) { return px[y * kW + x]; }
  // Calls paint(x, y) -> coverage in 0..1 over the whole picture and blends `c` by it.
  void Fill(Rgb c, const std::function<float(float, float)>& cover) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // Sampled at the pixel's centre, so shapes given in whole pixels have their edges between
        // pixels.
        float a = std::clamp(cover(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
        if (a > 0) at(x, y) = Mix(at(x, y), c, a);
      }
  }
  // Adds light instead of blending towards a colour, so the amount has no upper limit and
  // overlapping glows build up. Negative amounts count as none.
  void Add(Rgb c, const std::function<float(float, float)>& amount) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        float a = std::max(0.0f, amount(x + 0.5f, y + 0.5f));
        Rgb& p = at(x, y);
        p = {p.r + c.r * a, p.g + c.g * a, p.b + c.b * a};
      }
  }
  // Overwrites the whole picture, so it has to come first. Rows below `horizonY` keep the plain
  // horizon colour.
  void Sky(Rgb top, Rgb horizon, float horizonY) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) at(x, y) = Mix(top, horizon, std::clamp(y / horizonY, 0.0f, 1.0f));
  }
  // Film grain and a dark vignette: the look of both videos.
  void Finish(uint32_t seed, float grain) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> n(-grain, grain);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        float dx = (x - kW * 0.5f) / (kW * 0.5f), dy = (y - kH * 0.5f) / (kH * 0.5f);
        // The factor is 1 at the centre, about 0.67 at the middle of each edge (1 - 0.55 * 0.6)
        // and 0.45 in the corners, where the min caps the falloff.
        float v = 1.0f - 0.55f * std::min(1.0f, (dx * dx + dy * dy) * 0.6f);
        // One value for all three channels keeps the grain grey; it is added after the vignette,
        // so dark corners get as much as the centre.
        float g = n(rng);
        Rgb& p = at(x, y);
        p = {p.r * v + g, p.g * v + g, p.b * v + g};
      }
  }
  bool Write(const std::filesystem::path& file) {
    std::vector<uint8_t> out(kW * kH * 3);
    for (size_t i = 0; i < px.size(); ++i) {
      // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128, and 1.0 gives 255.5, which
      // truncates to 255.
      out[i * 3 + 0] = static_cast<uint8_t>(std::clamp(px[i].r, 0.0f, 1.0f) * 255 + 0.5f);
      out[i * 3 + 1] = static_cast<uint8_t>(std::clamp(px[i].g, 0.0f, 1.0f) * 255 + 0.5f);
      out[i * 3 + 2] = static_cast<uint8_t>(std::clamp(px[i].b, 0.0f, 1.0f) * 255 + 0.5f);
    }
    return stbi_write_png(file.string().c_str(), kW, kH, 3, out.data(), kW * 3) != 0;
  }
};

// `d` is a signed distance to the outline and `edge` the width of the soft band across it. For
// Disc with edge 1.5 and r 11, coverage is 1 up to 10.25 pixels from the centre, 0.5 at 11 and 0
// from 11.75.
float Smooth(float edge, float d) { return std::clamp(0.5f - d / edge, 0.0f, 1.0f); }  // 1 inside (d < 0)
float Disc(float x, float y, float cx, float cy, float r) { return Smooth(1.5f, std::hypot(x - cx, y - cy) - r); }
float Box(float x, float y, float x0, float y0, float x1, float y1) {
  return std::min({Smooth(1, x0 - x), Smooth(1, x - x1), Smooth(1, y0 - y), Smooth(1, y - y1)});
}
// A pine: a triangle of height h standing at (cx, base).
float Pine(float x, float y, float cx, float base, float h) {
  if (y > base || y < base - h) return 0;
  // The half-width is 0.28 of the distance below the tip, so a pine 100 high is 56 wide at its
  // base.
  float half = (y - (base - h)) / h * h * 0.28f;
  return Smooth(1, std::abs(x - cx) - half);
}
// The old house on its hill: body, roof, chimney, two lit or dark windows.
void House(Picture& p, float cx, float base, float s, Rgb body, Rgb window) {
  p.Fill(body, [&](float x, float y) {
    float walls = Box(x, y, cx - 60 * s, base - 55 * s, cx + 60 * s, base);
    float roofY = base - 55 * s, peak = base - 100 * s;
    // The roof widens from nothing at the peak to 72 * s each side at the eaves, overhanging the
    // walls by 12 * s.
    float roof = (y < roofY && y > peak) ? Smooth(1, std::abs(x - cx) - (y - peak) / (roofY - peak) * 72 * s) : 0;
    float chimney = Box(x, y, cx + 28 * s, base - 105 * s, cx + 40 * s, base - 70 * s);
    return std::max({walls, roof, chimney});
  });
  p.Fill(window, [&](float x, float y) {
    return std::max(Box(x, y, cx - 40 * s, base - 42 * s, cx - 22 * s, base - 24 * s),
                    Box(x, y, cx + 22 * s, base - 42 * s, cx + 40 * s, base - 24 * s));
  });
}
// A road running to the horizon, with its centre line moving by `phase`.
void Road(Picture& p, float horizon, float phase, Rgb asphalt) {
  p.Fill(asphalt, [&](float x, float y) {
    if (y < horizon) return 0.0f;
    float t = (y - horizon) / (kH - horizon);
    // Half-width grows from 8 at the horizon to 268 at the bottom, wider than the 240 of half the
    // picture.
    return Smooth(1, std::abs(x - kW * 0.5f) - (8 + t * 260));
  });
  p.Fill({0.55f, 0.52f, 0.40f}, [&](float x, float y) {
    if (y < horizon) return 0.0f;
    float t = (y - horizon) / (kH - horizon);
    // The square root gives perspective: dashes are short far away and long up close. With phase 0
    // and the horizon at 120, the first ends within half a pixel of it, while the last runs from t
    // = 0.79 to 0.89, some 15 rows. The pattern repeats whenever `phase` grows by 1.
    float dash = std::fmod(std::pow(t, 0.5f) * 9 + phase, 1.0f) < 0.5f ? 1.0f : 0.0f;
    return dash * Smooth(1, std::abs(x - kW * 0.5f) - (0.5f + t * 4));
  });
}
void Headlights(Picture& p, float horizon, float strength) {
  p.Add({0.55f, 0.50f, 0.35f}, [&](float x, float y) {
    if (y < horizon - 4) return 0.0f;
    float t = (y - horizon) / (kH - horizon);
    float spread = 30 + t * 240;
    // A bell curve across the road whose spread widens towards the viewer, so the light forms a
    // cone.
    float side = std::exp(-std::pow((x - kW * 0.5f) / spread, 2) * 2.5f);
    return strength * side * (0.25f + t * 0.75f);
  });
}
// A thin figure standing on the road: the woman the car swerves from.
void Figure(Picture& p, float cx, float base, float h, Rgb c) {
  p.Fill(c, [&](float x, float y) {
    float head = Disc(x, y, cx, base - h * 0.9f, h * 0.08f);
    float body = Box(x, y, cx - h * 0.09f, base - h * 0.82f, cx + h * 0.09f, base - h * 0.2f);
    // The dress flares from the body's half-width of 0.09 h at mid-height to 0.215 h at the
    // ground.
    float dress = (y > base - h * 0.5f && y < base) ? Smooth(1, std::abs(x - cx) - (h * 0.09f + (y - (base - h * 0.5f)) * 0.25f)) : 0;
    return std::max({head, body, dress});
  });
}

struct Shot {
  std::string image;
  float duration;
};

// Strings go into the JSON unescaped, so paths and track names must hold no quotes or backslashes.
// If the file can't be opened, the later writes do nothing and the final check returns false.
bool WriteAsset(const std::filesystem::path& file, const std::vector<Shot>& shots, const std::string& track) {
  std::ofstream out(file);
  out << "{\n  \"type\": \"VideoClip\",\n  \"soundTrack\": \"" << track << "\",\n  \"frames\": [\n";
  for (size_t i = 0; i < shots.size(); ++i)
    out << "    {\"image\": \"" << shots[i].image << "\", \"duration\": " << shots[i].duration << "}"
        << (i + 1 < shots.size() ? ",\n" : "\n");
  out << "  ]\n}\n";
  return bool(out);
}

const Rgb kNightTop{0.01f, 0.015f, 0.04f}, kNightLow{0.05f, 0.06f, 0.10f}, kTrees{0.005f, 0.01f, 0.012f};

Picture NightDrive(float phase, float lights, bool figure, float figureH) {
  Picture p;
  const float horizon = 120;
  p.Sky(kNightTop, kNightLow, horizon);
  p.Fill({0.85f, 0.85f, 0.78f}, [](float x, float y) { return Disc(x, y, 380, 40, 11); });
  p.Add({0.10f, 0.10f, 0.12f}, [](float x, float y) { return 1.5f * std::exp(-std::pow(std::hypot(x - 380, y - 40) / 40, 2)); });
  // Windows get the body's colour, so the house shows as one dark silhouette.
  House(p, 240, horizon - 2, 0.35f, {0.02f, 0.02f, 0.03f}, {0.02f, 0.02f, 0.03f});
  p.Fill({0.02f, 0.03f, 0.03f}, [&](float x, float y) { return y > horizon ? 1.0f : 0.0f; });
  Road(p, horizon, phase, {0.06f, 0.06f, 0.07f});
  for (int i = 0; i < 9; ++i) {
    float side = i % 2 ? 1 : -1;
    // Nine evenly spaced depths move nearer as `phase` grows and wrap from 1 back to 0. Squaring
    // the depth speeds up near trees: i = 4 at phase 0 has depth 0.44, so its base is near y = 154
    // and its height about 58. All pines share one colour, so their paint order doesn't matter.
    float depth = std::fmod(i / 9.0f + phase * 0.35f, 1.0f);
    float base = horizon + depth * depth * 150 + 4;
    float cx = kW * 0.5f + side * (40 + depth * depth * 330);
    float h = 20 + depth * depth * 190;
    p.Fill(kTrees, [&](float x, float y) { return Pine(x, y, cx, base, h); });
  }
  Headlights(p, horizon, lights);
  // Painted after the headlights, which would otherwise brighten it; it stays pure black. The
  // point 0.55 of the way up sits on the horizon at any size, so a larger `figureH` reads as
  // closer.
  if (figure) Figure(p, kW * 0.5f + 6, horizon + figureH * 0.55f, figureH, {0.0f, 0.0f, 0.0f});
  return p;
}

Picture Flash(float white) {
  Picture p;
  p.Sky({white, white * 0.95f, white * 0.9f}, {white, white * 0.9f, white * 0.8f}, kH);
  return p;
}

Picture Wreck() {
  Picture p;
  p.Sky({0.02f, 0.0f, 0.0f}, {0.12f, 0.02f, 0.02f}, kH);
  // A car on its side in the ditch, one headlight still burning into the trees.
  p.Fill({0.01f, 0.01f, 0.01f}, [](float x, float y) {
    return std::max(Box(x, y, 150, 170, 330, 230), Box(x, y, 190, 140, 300, 172));
  });
  p.Add({0.6f, 0.45f, 0.25f}, [](float x, float y) {
    // First a round glow at the lamp, then a beam to its right only, fading with distance. The
    // pines are filled afterwards, so they stand dark against it.
    return 1.2f * std::exp(-std::pow(std::hypot(x - 335, y - 200) / 14, 2)) +
           0.35f * std::exp(-std::pow((y - 200) / 30, 2)) * (x > 335 ? std::exp(-(x - 335) / 120) : 0);
  });
  for (int i = 0; i < 7; ++i)
    p.Fill(kTrees, [&](float x, float y) { return Pine(x, y, 20 + i * 75.0f, 250, 200 + (i % 3) * 30.0f); });
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  fs::path assets = argc > 1 ? fs::path(argv[1]) : fs::path(WM_SOURCE_DIR) / "assets";
  int written = 0;
  // Stops at the first picture that can't be written, before the asset is touched, so an existing
  // JSON file is left as it was.
  auto video = [&](const std::string& name, const std::string& track, const std::vector<std::pair<Picture, float>>& pictures) {
    fs::path folder = assets / "resources" / "Video" / name;
    fs::create_directories(folder);
    std::vector<Shot> shots;
    for (size_t i = 0; i < pictures.size(); ++i) {
      char file[32];
      std::snprintf(file, sizeof file, "%03zu.png", i);
      // Finish changes the pixels, so it works on a copy of the const input.
      Picture pic = pictures[i].first;
      pic.Finish(static_cast<uint32_t>(i * 7919 + name.size()), 0.0f);  // grain would defeat the PNG compression
      if (!pic.Write(folder / file)) {
        std::cerr << "cannot write " << (folder / file) << "\n";
        return false;
      }
      // The path is relative to the assets folder, such as resources/Video/Intro/000.png, and must
      // match `folder` above.
      shots.push_back({"resources/Video/" + name + "/" + file, pictures[i].second});
      ++written;
    }
    return WriteAsset(assets / "resources" / "Video" / (name + ".json"), shots, track);
  };
  std::vector<std::pair<Picture, float>> intro;
  for (int i = 0; i < 8; ++i) intro.push_back({NightDrive(i * 0.125f, 0.8f, false, 0), 0.6f});
  // Phase starts again at 0, which for the road's dashes equals the 1.0 that would follow the
  // first eight pictures. The figure grows from 30 to 84 pixels over these four.
  for (int i = 0; i < 4; ++i) intro.push_back({NightDrive(i * 0.125f, 0.9f, true, 30 + i * 18.0f), 0.5f});
  intro.push_back({Flash(1.0f), 0.15f});
  intro.push_back({Flash(0.35f), 0.15f});
  // A default Picture is all black: a pause between the flash and the wreck.
  intro.push_back({Picture{}, 1.2f});
  intro.push_back({Wreck(), 2.5f});
  if (!video("Intro", "voices/IntroTrack", intro)) return 1;
  std::cout << "wrote " << written << " pictures under " << (assets / "resources" / "Video") << "\n";
  return 0;
}
