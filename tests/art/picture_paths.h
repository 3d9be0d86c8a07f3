#pragma once
// Every picture that start-up and the run open as a single file or a sprite strip,
// with the frame layout of the strips. Each also ships as "@2x" at twice the pixels.
#include <array>
#include <string_view>

namespace art_test {

struct Picture {
    std::string_view path;   // relative to the resources
    int frameWidth = 0;      // strips only: frames of this size, left to right, then down
    int frameHeight = 0;
    int frames = 0;
};

inline constexpr std::array kPictures = {
    // loading screen and the intro's logo
    Picture{"images/title/loader.png"},
    Picture{"images/title/board.png"},
    // multiplier dice beside the cash
    Picture{"images/title/die1.png"}, Picture{"images/title/die2.png"}, Picture{"images/title/die3.png"},
    Picture{"images/title/die4.png"}, Picture{"images/title/die5.png"}, Picture{"images/title/die6.png"},
    // scene
    Picture{"images/game/scene/fg/sun.png"}, Picture{"images/game/scene/fg/moon.png"},
    Picture{"images/game/scene/fg/street.png"}, Picture{"images/game/scene/fg/house00.png"},
    Picture{"images/game/scene/fg/sidewalk.png"},
    // effects and pick-ups
    Picture{"images/game/effects/gem.png"},
    Picture{"images/game/pickup/cash.png"},
    Picture{"images/game/pickup/shoe_red.png"}, Picture{"images/game/pickup/shoe_purple.png"},
    Picture{"images/game/pickup/shoe_blue.png"}, Picture{"images/game/pickup/shoe_white.png"},
    Picture{"images/game/pickup/shoe_green.png"}, Picture{"images/game/pickup/shoe_yellow.png"},
    Picture{"images/game/pickup/shoe_gold.png"},
    // HUD
    Picture{"images/game/gui/new/maskA.png"}, Picture{"images/game/gui/new/maskB.png"},
    Picture{"images/game/gui/new/maskC.png"},
    Picture{"images/game/gui/powerups/heart_on.png"}, Picture{"images/game/gui/powerups/heart_off.png"},
    Picture{"images/game/gui/powerups/cash_on.png"}, Picture{"images/game/gui/powerups/cash_off.png"},
    // banners
    Picture{"images/achievements/bg.png"}, Picture{"images/achievements/supers/pink.png"},
    Picture{"images/achievements/supers/skater02.png"}, Picture{"images/achievements/supers/skater03.png"},
    Picture{"images/achievements/supers/skater04.png"}, Picture{"images/achievements/supers/skater05.png"},
    Picture{"images/achievements/supers/skater06.png"}, Picture{"images/achievements/supers/skater07.png"},
    // super-mode vehicles
    Picture{"images/game/drones/normal.png", 459, 228, 2},
    Picture{"images/supermode/body-joe.png"}, Picture{"images/supermode/arm-joe.png"},
    Picture{"images/supermode/head-joe.png"}, Picture{"images/supermode/bomb.png"},
    Picture{"images/supermode/head_ostro.png"}, Picture{"images/supermode/flame2.png"},
    Picture{"images/supermode/jetpack.png"}, Picture{"images/supermode/head_pelko.png"},
    Picture{"images/supermode/ufo.png"}, Picture{"images/supermode/head_dolmer.png"},
    Picture{"images/supermode/jet.png"}, Picture{"images/supermode/head_zk.png"},
    Picture{"images/supermode/rocket.png"}, Picture{"images/supermode/head_zazo.png"},
    Picture{"images/supermode/flame.png"}, Picture{"images/supermode/bugatti.png"},
    Picture{"images/supermode/medallion.png"}, Picture{"images/supermode/head-zt.png"},
    Picture{"images/supermode/tovan-arm.png"},
    // the equipped board the drone rider holds (one per board of the catalogue)
    Picture{"images/purchase/board01.png"}, Picture{"images/purchase/board02.png"}, Picture{"images/purchase/board03.png"}, Picture{"images/purchase/board04.png"}, Picture{"images/purchase/board05.png"}, Picture{"images/purchase/board06.png"}, Picture{"images/purchase/board07.png"}, Picture{"images/purchase/board08.png"}, Picture{"images/purchase/board09.png"}, Picture{"images/purchase/board10.png"},
    // super poses
    Picture{"images/skaters/super/new/skater01.png"}, Picture{"images/skaters/super/new/skater02.png"},
    Picture{"images/skaters/super/new/skater03.png"}, Picture{"images/skaters/super/new/skater04.png"},
    Picture{"images/skaters/super/new/skater05.png"}, Picture{"images/skaters/super/new/skater06.png"},
    Picture{"images/skaters/super/new/skater07.png"}, Picture{"images/skaters/super/new/skater01_arm.png"},
    Picture{"images/skaters/super/new/skater02_flame01.png"},
    Picture{"images/skaters/super/new/skater03_flame02.png"},
};

} // namespace art_test
