/*
 * Checks the order in which a scene change is requested and carried out. Recording scenes write
 * their passes into the same log that the platform double keeps, so a test can compare one list of
 * names to prove the order of enter, leave, update and draw. Most tests drive a SceneSwitch by
 * hand through request and commit. The last one runs a window loop against the double, where a
 * scene asks for its successor from inside its own update.
 */
#include "framework/Scene.h"

#include <string>
#include <vector>

#include "framework/Window.h"
#include "test_support.h"

namespace {

using dxlib_double::note;

// Notes its passes as "<name>.<pass>" among the platform calls.
class RecordingScene : public Tovra::Scene {
public:
    explicit RecordingScene(std::string name) : name(std::move(name)) {}

    void update(Tovra::UpdateContext&) override { note(name + ".update"); }
    void draw(Tovra::DrawContext&) override { note(name + ".draw"); }
    void enter() override { note(name + ".enter"); }
    void leave() override { note(name + ".leave"); }

private:
    std::string name;
};

std::vector<std::string> events() { return dxlib_double::names(); }

class SceneSwitchTest : public FrameworkTest {
protected:
    Tovra::SceneSwitch scenes;
    RecordingScene a{"A"};
    RecordingScene b{"B"};
    RecordingScene c{"C"};
};

TEST_F(SceneSwitchTest, StartsWithNoSceneAndNothingPending) {
    EXPECT_EQ(scenes.previous, nullptr);
    EXPECT_EQ(scenes.next, nullptr);
    EXPECT_EQ(scenes.current, nullptr);
    EXPECT_FALSE(scenes.pending);
}

TEST_F(SceneSwitchTest, FirstSceneEntersWithoutAnyLeave) {
    scenes.request(&a).commit();
    EXPECT_EQ(events(), std::vector<std::string>{"A.enter"});
    EXPECT_EQ(scenes.current, &a);
    EXPECT_FALSE(scenes.pending);
}

TEST_F(SceneSwitchTest, RequestWaitsForCommitThenNewSceneEntersBeforeOldLeaves) {
    scenes.request(&a).commit();
    // Empties the log only; the switch belongs to the fixture and keeps A as its current scene, so
    // the lists below hold just the second change.
    dxlib_double::reset();

    scenes.request(&b);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(scenes.current, &a);
    EXPECT_TRUE(scenes.pending);

    scenes.commit();
    EXPECT_EQ(events(), (std::vector<std::string>{"B.enter", "A.leave"}));
    EXPECT_EQ(scenes.current, &b);
    // Both pointers are cleared once the change is done, so a finished switch holds on to no scene
    // but the current one.
    EXPECT_EQ(scenes.next, nullptr);
    EXPECT_EQ(scenes.previous, nullptr);
    EXPECT_FALSE(scenes.pending);
}

TEST_F(SceneSwitchTest, CommitWithoutRequestDoesNothing) {
    scenes.request(&a).commit();
    dxlib_double::reset();
    scenes.commit();
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(scenes.current, &a);
}

TEST_F(SceneSwitchTest, SecondRequestCommitsTheFirst) {
    scenes.request(&a).commit();
    dxlib_double::reset();

    scenes.request(&b);
    // B is still pending here, so this request first carries out the change to B and only then
    // stores C. Without that B would be lost, and A would be followed directly by C.
    scenes.request(&c);
    EXPECT_EQ(events(), (std::vector<std::string>{"B.enter", "A.leave"}));
    EXPECT_EQ(scenes.current, &b);

    scenes.commit();
    EXPECT_EQ(events(), (std::vector<std::string>{"B.enter", "A.leave", "C.enter", "B.leave"}));
    EXPECT_EQ(scenes.current, &c);
}

TEST_F(SceneSwitchTest, SwitchToNoSceneOnlyLeaves) {
    scenes.request(&a).commit();
    dxlib_double::reset();
    scenes.request(nullptr).commit();
    EXPECT_EQ(events(), std::vector<std::string>{"A.leave"});
    EXPECT_EQ(scenes.current, nullptr);
}

TEST_F(SceneSwitchTest, SwitchToNoSceneCompletesAPendingChangeFirst) {
    scenes.request(&a).commit();
    scenes.request(&b);
    dxlib_double::reset();
    scenes.request(nullptr).commit();
    // B is entered and left without a single update: the null request completes A to B, and the
    // commit after it then leaves B with nothing to enter.
    EXPECT_EQ(events(), (std::vector<std::string>{"B.enter", "A.leave", "B.leave"}));
    EXPECT_EQ(scenes.current, nullptr);
}

// The game window's way with scenes: commit at the start of each update,
// then update and draw the current scene.
class SceneWindow : public Tovra::Window {
public:
    Tovra::SceneSwitch scenes;
    Tovra::Scene* first = nullptr;

    // Committing at once makes the first scene current before frame 1, so its enter is noted ahead
    // of the first window_update.
    void init() override { scenes.request(first).commit(); }
    void exit() override { scenes.request(nullptr).commit(); }
    void update(Tovra::UpdateContext& context) override {
        // Must come before current is read, so that a scene entered here also gets its update and
        // draw in this same frame.
        scenes.commit();
        if (scenes.current != nullptr) {
            scenes.current->update(context);
        }
    }
    void draw(Tovra::DrawContext& context) override {
        if (scenes.current != nullptr) {
            scenes.current->draw(context);
        }
    }
};

SceneWindow& sceneWindow() {
    static SceneWindow window;
    return window;
}

// Asks for another scene during the update of one given frame.
class RequestingScene : public RecordingScene {
public:
    RequestingScene(std::string name, Tovra::Scene& target, int frame)
        : RecordingScene(std::move(name)), target(target), frame(frame) {}

    void update(Tovra::UpdateContext& context) override {
        RecordingScene::update(context);
        // The count starts at 1 with the first update, and the equality test makes the request
        // happen once, in the given frame only.
        if (++updates == frame) {
            sceneWindow().scenes.request(&target);
        }
    }

private:
    Tovra::Scene& target;
    int frame;
    int updates = 0;
};

// Keeps the scene notes, recognised by the dot in their names, plus window_update as the mark
// where a frame begins; other platform calls drop out.
std::vector<std::string> scenesOnly() {
    std::vector<std::string> result;
    for (const std::string& name : dxlib_double::names()) {
        if (name.find('.') != std::string::npos || name == "window_update") {
            result.push_back(name);
        }
    }
    return result;
}

TEST_F(SceneSwitchTest, ChangeRequestedInAFrameTakesEffectAtTheNextUpdate) {
    RequestingScene title("Title", b, 2);
    SceneWindow& window = sceneWindow();
    // The window is a function-local static and outlives the test, so its switch is put back to
    // the empty state before the run.
    window.scenes = Tovra::SceneSwitch();
    window.first = &title;
    dxlib_double::quitAfter(3);
    window.run();

    EXPECT_EQ(scenesOnly(), (std::vector<std::string>{
                                "Title.enter",                                                    // init
                                "window_update", "Title.update", "Title.draw",                    // frame 1
                                "window_update", "Title.update", "Title.draw",                    // frame 2: requests B
                                "window_update", "B.enter", "Title.leave", "B.update", "B.draw",  // frame 3
                                "window_update", "B.leave",                                       // quit, exit
                            }));
}

}  // namespace
