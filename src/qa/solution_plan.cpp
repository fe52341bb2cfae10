#include "qa/solution_plan.hpp"

#include "platform/nav/components/navigation.hpp"
#include "player/player_controller.hpp"
#include "qa/solution_route.hpp"
#include "world/doors/door_controller.hpp"
#include "world/props/electric_box_control.hpp"
#include "world/puzzles/buck_control.hpp"
#include "world/puzzles/candle_control.hpp"
#include "world/puzzles/ouija_chair.hpp"

namespace solution {
namespace {

template <typename C>
C* Get(wm::World& w, const std::string& name) {
  wm::GameObject* o = w.Find(name);
  return o ? o->GetComponentInParent<C>() : nullptr;
}

Step Take(const std::string& item) { return {Step::Do::Take, item, nullptr, "take " + item}; }

Step Use(const std::string& target, std::function<bool(wm::World&)> done, const std::string& label) {
  return {Step::Do::Use, target, std::move(done), label};
}

Step OpenDoor(const std::string& door) {
  return Use("Doors/" + door + "/Leaf", [door](wm::World& w) {
    auto* d = Get<DoorController>(w, "Doors/" + door);
    return d && d->isDoorOpen;
  }, "open " + door);
}

Step FillChair(const std::string& chair) {
  return Use(chair, [chair](wm::World& w) {
    auto* c = Get<OuijaChair>(w, chair);
    return c && c->isActive;
  }, "fill " + chair);
}

Step LightCandle(const std::string& candle) {
  return Use(candle, [candle](wm::World& w) {
    auto* c = Get<CandleControl>(w, candle);
    return c && c->isActive;
  }, "light " + candle);
}

// Shown once something was revealed (the object appears), or gone once it was taken in.
std::function<bool(wm::World&)> Appears(const std::string& name) {
  return [name](wm::World& w) { return w.Find(name) != nullptr; };
}
std::function<bool(wm::World&)> Gone(const std::string& name) {
  return [name](wm::World& w) { return w.Find(name) == nullptr; };
}

// Done once a route leads from the player to the floor below `name`: through a gap into a
// locked room, that is only so from inside (a crawl begun, broken off by the boss and taken up
// again from the far side would otherwise crawl back out).
std::function<bool(wm::World&)> FloorBelowReached(const std::string& name) {
  return [name](wm::World& w) {
    const PlayerController* p = PlayerController::Instance.Get();
    const wm::GameObject* o = w.Find(name);
    if (!p || !o) return false;
    const wm::Vec3 at = o->GetTransform().Position(), feet = FeetOf(*p);
    wm::NavHit below;
    return wm::Navigation::SamplePosition({at.x, feet.y, at.z}, 1.0f, below) && Route(feet, below.position).has_value();
  };
}

void PlacePart(std::vector<Step>& steps, int part) {
  const std::string name = "GoatHeadPart" + std::to_string(part);
  steps.push_back(Take(name));
  steps.push_back(Use("GoatHead", Gone(name), "place " + name));
}

}  // namespace

std::vector<Step> HousePlan() {
  std::vector<Step> s;
  // Meeting Mom brings the lighter to the hall table.
  s.push_back({Step::Do::Reach, "MeetMomTrigger", Appears("Lighter"), "meet Mom"});
  // 1. Lily's room with the kids'-room key; the doll goes to its chair.
  s.push_back(Take("KidsRoomKey"));
  s.push_back(OpenDoor("DoorLilysRoom"));
  s.push_back(Take("MandyDoll"));
  s.push_back(FillChair("ChairNorth"));
  // 2. The hammer breaks the glass cabinet (the wrench) and the bathroom mirror (a part).
  s.push_back(Take("Hammer"));
  s.push_back(Use("Glass", Appears("Wrench"), "break the glass cabinet"));
  s.push_back({Step::Do::Crawl, "WallGap", FloorBelowReached("Mirror"), "crawl into the bathroom"});
  s.push_back(Use("Mirror", Appears("GoatHeadPart1"), "break the mirror"));
  s.push_back(Take("BathroomKey"));
  s.push_back(OpenDoor("DoorBathroom"));
  PlacePart(s, 1);
  // 3. The screwdriver drops the picture; the study key behind it opens the study.
  s.push_back(Take("Screwdriver"));
  s.push_back(Use("Picture", Appears("StudyKey"), "unscrew the picture"));
  s.push_back(Take("StudyKey"));
  s.push_back(OpenDoor("DoorStudy"));
  PlacePart(s, 2);
  // 4. With the wrench carried the snow globe comes loose.
  s.push_back(Take("Wrench"));
  s.push_back(Take("SnowGlobe"));
  s.push_back(FillChair("ChairWest"));
  // 5. The cutter kit cuts the garage door's power; the garage key opens it.
  s.push_back(Take("CutterKit"));
  s.push_back(Use("ElectricBox", [](wm::World& w) {
    auto* box = Get<ElectricBoxControl>(w, "ElectricBox");
    return box && box->isUnlock;
  }, "cut the power"));
  s.push_back(Take("GarageKey"));
  s.push_back(OpenDoor("DoorGarage"));
  PlacePart(s, 3);
  // 6. The stick brings the rabbit doll down from the buck.
  s.push_back(Take("Stick"));
  s.push_back(Use("Buck", [](wm::World& w) {
    auto* buck = Get<BuckControl>(w, "Buck");
    return buck && buck->isDisable;
  }, "knock the rabbit doll down"));
  s.push_back(Take("RabbitDoll"));
  s.push_back(FillChair("ChairSouth"));
  s.push_back(Take("MusicBox"));
  s.push_back(FillChair("ChairEast"));
  // 7. The lighter lights the three candles: the table completes and the blood key shows.
  s.push_back(Take("Lighter"));
  for (const char* c : {"Candle1", "Candle2", "Candle3"}) s.push_back(LightCandle(c));
  // 9. The last part opens the stone door.
  PlacePart(s, 4);
  // 10. The blood key opens Lily's cage.
  s.push_back(Take("BloodKey"));
  s.push_back(Use("RitualLock", Appears("EndingCutScene"), "open the ritual-room lock"));
  return s;
}

}  // namespace solution
