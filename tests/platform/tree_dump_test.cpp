/*
 * Builds a small display tree with one object of nearly each kind, dumps it, and checks the
 * resulting flat array entry by entry. The entries are addressed by position, so the order of the
 * insert calls decides which index belongs to which object.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/display/shapes.h"
#include "platform/display/text.h"
#include "platform/display/tree_dump.h"

using namespace plat;

TEST(TreeDump, ListsEveryObjectWithItsPathAndWhatItShows) {
    auto root = std::make_shared<Group>();
    root->name = "root";
    auto menus = std::make_shared<Group>();
    menus->name = menus->id = "layer_menus";
    root->insert(menus);
    // Hidden, yet it and its children must still be listed: the dump covers the tree, not just
    // what is drawn.
    auto main = std::make_shared<Group>();
    main->name = main->id = "main";
    main->x = 12;
    main->y = -4;
    main->alpha = 0.5f;
    main->visible = false;
    menus->insert(main);
    // Gets a name but no id, so the dump must give an empty id and not copy the name into it.
    auto label = std::make_shared<Text>(nullptr, "bold", 20);
    label->name = "txt_value";
    label->setText("1,000");
    main->insert(label);
    auto pic = std::make_shared<Image>("images/title/logo.png", 10.f, 10.f);
    pic->name = pic->id = "logo";
    pic->xScale = 2;
    pic->rotation = 45;
    main->insert(pic);
    auto sheet = makeStripSheet("images/game/coin.png", 40, 10, 10, 10, 4);
    auto frame = std::make_shared<SheetImage>(sheet, 3);
    frame->name = "coin";
    main->insert(frame);
    // The sprite plays sheet frames 2 and 4. Its entry must report 2, the sheet's own frame
    // number, and not the position within this list.
    auto spin = std::make_shared<Sprite>(sheet, std::vector<int>{2, 4}, 100.0, 0);
    spin->name = "spin";
    main->insert(spin);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "dread";
    mesh->path = "spine-orlix/hair.png";
    main->insert(mesh);
    main->insert(std::make_shared<Rect>(1.f, 1.f));  // unnamed

    const auto d = dumpTree(*root);
    ASSERT_TRUE(d.is_array());
    // An assertion that ends the test, since the checks below index up to d[8]. Parents come
    // before their children, and children follow in insertion order.
    ASSERT_EQ(d.size(), 9u);
    EXPECT_EQ(d[0]["path"], "root");
    EXPECT_EQ(d[1]["path"], "root.layer_menus");
    const auto& m = d[2];
    EXPECT_EQ(m["path"], "root.layer_menus.main");
    EXPECT_EQ(m["kind"], "group");
    EXPECT_EQ(m["id"], "main");
    EXPECT_EQ(m["x"], 12);
    EXPECT_EQ(m["y"], -4);
    // 0.5 is exact in both float and double, so comparing for equality works here.
    EXPECT_EQ(m["alpha"], 0.5);
    EXPECT_EQ(m["visible"], false);
    EXPECT_EQ(d[3]["kind"], "text");
    EXPECT_EQ(d[3]["text"], "1,000");
    EXPECT_EQ(d[3]["id"], "");
    EXPECT_EQ(d[4]["file"], "images/title/logo.png");
    EXPECT_EQ(d[4]["xScale"], 2);
    EXPECT_EQ(d[4]["rotation"], 45);
    EXPECT_EQ(d[5]["kind"], "sheetImage");
    EXPECT_EQ(d[5]["frame"], 3);
    EXPECT_EQ(d[5]["file"], "images/game/coin.png");
    EXPECT_EQ(d[6]["kind"], "sprite");
    EXPECT_EQ(d[6]["frame"], 2);
    EXPECT_EQ(d[7]["file"], "spine-orlix/hair.png");
    EXPECT_EQ(d[8]["kind"], "rect");
    // These keys must be in every entry, even when the object holds defaults; keys such as text,
    // file and frame depend on the kind.
    for (const auto& e : d)
        for (const char* key : {"path", "kind", "id", "x", "y", "xScale", "yScale", "rotation", "alpha", "visible"})
            EXPECT_TRUE(e.contains(key)) << e["path"] << " lacks " << key;
}
