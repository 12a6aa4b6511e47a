/*
 * Loads sprites, fonts and a whole screen from files and checks both the results and the failures.
 * The fixture fills a scratch folder, opens a content library on it and installs the UI with that
 * library; tests then load by a path relative to the folder, without extension. A sprite that
 * cannot be loaded throws ContentError, whereas a missing font file is logged and replaced. The
 * last test goes the whole way from a JSON scene through layout and drawing to a click.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "UiFixture.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;
namespace fs = std::filesystem;

namespace {

using engine::ui::Image;

/// The committed test content copied to a scratch folder, plus a PNG drawn here (no binary files in
/// the repository).
struct ContentFixture : ::testing::Test {
    // The process id and the test name keep test processes running at the same time out of each
    // other's folders. This member must stay above library, whose initialiser calls prepareRoot
    // and so needs the path.
    fs::path root = fs::temp_directory_path() / ("kelvora-ui-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    World world;
    Screen& screen = world.services().emplace<Screen>();
    // The argument is evaluated before the library is constructed, so the library finds the folder
    // already filled.
    ContentLibrary& library = world.services().emplace<ContentLibrary>(world, prepareRoot());
    UiService& ui = installUi(world, &library);
    InputService& input = world.services().get<InputService>();

    // Removes what an aborted run may have left under the same name, then copies the content and
    // adds the coin picture. The coin's side file comes with the copied data, as only the picture
    // is written here.
    std::string prepareRoot() {
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(KELVORA_TEST_DATA_DIR, root, fs::copy_options::recursive);
        engine::Image coin(32, 16, Color::hex(0xFFD700));
        coin.savePng((root / "UI/Icons/Coin.png").string());
        return root.string();
    }
    ~ContentFixture() override {
        // The overload with an error code does not throw for file system errors, which matters
        // because an exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // The same call serves pictures and shape files: the caller does not say which kind of file
    // lies behind the path.
    std::shared_ptr<Sprite> sprite(const std::string& path) { return library.load<Sprite>("Sprite", path); }
};

TEST_F(ContentFixture, PngSpritesTakeTheirBordersFromTheSideFile) {
    auto coin = sprite("UI/Icons/Coin");
    ASSERT_TRUE(coin && coin->texture);
    EXPECT_EQ(coin->size(), Vec2(32, 16));
    EXPECT_EQ(coin->border, Vec4(4, 2, 4, 2));
    EXPECT_FLOAT_EQ(coin->pixelsPerUnit, 2.0f);
    // Comparing two shared pointers compares addresses, so this demands the very same object and
    // not just an equal one.
    EXPECT_EQ(sprite("UI/Icons/Coin"), coin) << "loaded once, then shared";
}

// The order of the checks matters. Asking for the size must leave the pixels pending, while
// image() decodes them, so calling it any earlier would make the first expectation fail.
TEST_F(ContentFixture, PngSpritesDecodeTheirPixelsOnlyWhenAskedFor) {
    auto coin = sprite("UI/Icons/Coin");
    ASSERT_TRUE(coin && coin->texture);
    EXPECT_TRUE(coin->texture->pixelsPending()) << "nothing drew it: the PNG's pixels are not decoded";
    EXPECT_EQ(coin->size(), Vec2(32, 16)) << "the size comes from the header";
    const engine::Image& pixels = coin->texture->image();
    ASSERT_EQ(pixels.width, 32);
    ASSERT_EQ(pixels.height, 16);
    // The last pixel of the last row, so the decoding must have reached the end of the picture.
    EXPECT_EQ(pixels.pixel(31, 15), Color::hex(0xFFD700)) << "decoded on first use";
    EXPECT_FALSE(coin->texture->pixelsPending());
}

TEST_F(ContentFixture, APngThatCannotBeReadIsRefusedAtLoadAndOneCutShortDrawsEmpty) {
    std::string png;
    {
        engine::Image big(64, 64, Color::hex(0x3366FF));
        // Puts one red pixel in each column, at row i * 7 modulo 64, so column 10 gets row 6. The
        // variation gives the file real pixel data to lose when it is cut in half.
        for (int i = 0; i < 64; ++i) big.setPixel(i, (i * 7) % 64, Color::hex(0xFF0000)); // not one flat run
        big.savePng((root / "UI/Icons/Whole.png").string());
        std::ifstream in(root / "UI/Icons/Whole.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the sprite is loaded.
    std::ofstream(root / "UI/Icons/Junk.png", std::ios::binary) << "not a picture at all";
    EXPECT_THROW(sprite("UI/Icons/Junk"), ContentError) << "a file without an image header is refused at load";

    // The first half still holds the header at the start of the file, so loading succeeds and the
    // size is known. The damage shows only when the pixels are asked for.
    std::ofstream(root / "UI/Icons/Cut.png", std::ios::binary) << png.substr(0, png.size() / 2);
    auto cut = sprite("UI/Icons/Cut");
    ASSERT_TRUE(cut && cut->texture);
    EXPECT_EQ(cut->size(), Vec2(64, 64));
    EXPECT_TRUE(cut->texture->image().empty()) << "pixels that do not decode leave an empty image, drawn white";
}

TEST_F(ContentFixture, ShapeFilesMakeSpritesInCode) {
    auto pill = sprite("UI/Shapes/Pill");
    EXPECT_EQ(pill->size(), Vec2(98, 98));
    // Borders of 48 on both sides of 98 pixels leave a middle strip of 2 pixels to stretch.
    EXPECT_EQ(pill->border, Vec4(48));
    auto ring = sprite("UI/Shapes/Ring");
    EXPECT_FLOAT_EQ(ring->pixelsPerUnit, 2.0f);
    EXPECT_FLOAT_EQ(ring->texture->image().pixel(32, 32).a, 0.0f) << "a ring is hollow";
}

TEST_F(ContentFixture, BadOrMissingSpritesFailWithTheFileAndWhatToDo) {
    // Caught by hand because the message is checked as well: it has to name the file and a shape
    // that would have been accepted.
    try {
        sprite("UI/Shapes/Star");
        FAIL() << "an unknown shape must not load";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Star.sprite.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("roundedRect"), std::string::npos) << e.what();
    }
    EXPECT_THROW(sprite("UI/Icons/Nothing"), ContentError);
}

TEST_F(ContentFixture, AMissingFontFileIsReportedAndTextStillShows) {
    LogCapture capture(world.log());
    auto missing = library.load<Font>("Font", "UI/Fonts/Missing");
    EXPECT_TRUE(capture.contains("NotInstalled.ttf"));
    ASSERT_TRUE(missing->valid()) << "falls back to the bundled text font";
    EXPECT_EQ(missing->file(), UiService::builtinFontFiles(UiService::BuiltinFont::Text)[0]);
    // The font named by this asset must be installed on the machine that runs the test, or the
    // path will differ.
    EXPECT_EQ(library.load<Font>("Font", "UI/Fonts/Title")->file(),
              "/usr/share/fonts/opentype/cherrybomb/CherryBomb-Regular.otf");
}

TEST_F(ContentFixture, AScreenAuthoredAsJsonLaysOutDrawsAndTakesPresses) {
    GameObject& menu = library.loadScene("UI/Screens/TestMenu");
    // One frame has to run before any bounds are read, so that the layout has placed the widgets.
    world.step(1.0 / 60);
    EXPECT_EQ(menu.getComponent<Canvas>()->sortOrder, 2);
    GameObject* play = menu.findChild("Safe/Panel/Play");
    GameObject* volume = menu.findChild("Safe/Panel/Volume");
    ASSERT_TRUE(play && volume);
    EXPECT_EQ(play->getComponent<Image>()->type, Image::Type::Sliced);
    Text& label = *play->findChild("Label")->getComponent<Text>();
    EXPECT_EQ(label.resolvedFont()->file(), "/usr/share/fonts/opentype/cherrybomb/CherryBomb-Regular.otf");
    Slider& slider = *volume->getComponent<Slider>();
    ASSERT_NE(slider.fillRect.get(), nullptr) << "the reference inside the template was resolved";
    // The reference must point at the Fill of this slider instance, not at an object belonging to
    // the template it came from.
    EXPECT_EQ(slider.fillRect.get(), volume->findChild("Fill")->getComponent<RectTransform>());

    // The vertical group stacks the widgets top-down inside the panel, and the slider shows 40%.
    const PixelRect coin = menu.findChild("Safe/Panel/Coin")->getComponent<RectTransform>()->screenBounds();
    const PixelRect vol = volume->getComponent<RectTransform>()->screenBounds();
    const PixelRect button = play->getComponent<RectTransform>()->screenBounds();
    // Screen y grows downward, so the smaller value is the widget higher up.
    EXPECT_LT(coin.y, vol.y);
    EXPECT_LT(vol.y, button.y);
    EXPECT_NEAR(slider.fillRect->screenBounds().width, vol.width * 0.4f, 0.5f);

    DrawList2D list;
    ui.buildDrawList(list);
    EXPECT_GE(list.commands.size(), 5u) << "panel, coin, slider, fill, button and label";

    int clicks = 0;
    const engine::Connection clicked = play->getComponent<Button>()->onClick.connect([&] { ++clicks; });
    // The tap is queued as synthetic input and played out by the frames stepped below. Exactly one
    // click must result, so neither a lost nor a doubled press passes.
    input.synthetic().tap(play->getComponent<RectTransform>()->screenCenter(), 1);
    for (int i = 0; i < 3; ++i) world.step(1.0 / 60);
    EXPECT_EQ(clicks, 1);
}

} // namespace
