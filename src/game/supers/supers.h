#pragma once
#include <string>
#include <string_view>

#include "platform/display/node.h"

class Game;

namespace supers {

// What the shop shows for a skater's super mode, and the vehicle kind behind it.
struct VehicleInfo {
    std::string_view skater;
    std::string_view mode;
    std::string_view title;
};

// The seven skaters' vehicles; nothing for an unknown skater.
const VehicleInfo* vehicleInfo(std::string_view skater);

} // namespace supers

// Super-mode vehicles and poses (alias `supers`). Keeps the vehicle built last.
//
//   supers.buildVehicle(world);   // at every world build, and when the intro re-dresses the rider
//   vehicle->alpha = 1; supers.animateVehicle();   // super mode starts
//   supers.addVehicleTrail(world);                 // every frame of super mode
//   auto pose = supers.getBadgePose("skater03");   // shop and carousel
class Supers {
public:
    explicit Supers(Game& game);
    Supers(const Supers&) = delete;
    Supers& operator=(const Supers&) = delete;

    // Replaces the world's vehicle with the equipped skater's, transparent. An
    // unknown skater gets an empty vehicle: no parts, no animation, no trail.
    plat::GroupPtr buildVehicle(const plat::GroupPtr& world);
    // Starts the part animations of the current vehicle; they end once it is hidden.
    void animateVehicle();
    // One trail puff behind the rider for the current vehicle.
    void addVehicleTrail(const plat::GroupPtr& world);
    // A new group with the skater's super pose, its flames already pulsing. An
    // unknown skater gets an empty group.
    plat::GroupPtr getBadgePose(const std::string& skater);

    plat::GroupPtr vehicle() const { return vehicle_.lock(); }
    const std::string& mode() const { return mode_; }

private:
    void buildParts(const plat::GroupPtr& body, const std::string& skater);
    plat::NodePtr part(std::string_view name) const;

    Game& g_;
    std::weak_ptr<plat::Group> vehicle_;
    std::string mode_;
};
