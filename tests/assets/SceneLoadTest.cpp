/*
 * Loads scene and prefab files through the fixture and checks the live objects against what the
 * files say. Tests load Hall.json, write a small scene through temp and load that, or do both,
 * then look objects up by path or by id and inspect their components. References are compared by
 * pointer, so a match means the very same object and not an equal copy. The round-trip tests dump
 * a loaded scene, load that dump and dump again, and the two dumps have to agree.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/assets/ObjectIds.h"
#include "engine/assets/SceneWriter.h"
#include "engine/core/Scene.h"
#include "tests/assets/AssetsFixture.h"

namespace AssetsTest {
namespace {

using Engine::AssetProblem;
using Engine::GameObject;
using Engine::ObjectIds::Find;

class SceneLoadTest : public AssetsFixture {
protected:
    // Turns each problem met while loading into a test failure. ADD_FAILURE records it and goes
    // on, so the scene is still returned; an ASSERT could not stand here, as it returns without a
    // value.
    Engine::Scene& LoadHall() {
        std::vector<AssetProblem> problems;
        Engine::Scene& scene = Load("scenes/Hall.json", &problems);
        for (const AssetProblem& problem : problems) {
            ADD_FAILURE() << problem.ToString();
        }
        return scene;
    }
};

TEST_F(SceneLoadTest, ReadsObjectsTransformsComponentsAndReferences) {
    Engine::Scene& scene = LoadHall();
    GameObject* hall = scene.FindByPath("Hall");
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->Tag(), "Wall");

    GameObject* lamp = scene.FindByPath("Hall/Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->Layer(), 3);
    EXPECT_EQ(lamp->GetTransform().LocalPosition(), glm::vec3(1.0f, 2.5f, 0.0f));
    EXPECT_NEAR(lamp->GetTransform().LocalEulerAngles().x, 30.0f, 1e-3f);
    EXPECT_NEAR(lamp->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
    auto* lampComponent = lamp->GetComponent<TestLamp>();
    ASSERT_NE(lampComponent, nullptr);
    EXPECT_FLOAT_EQ(lampComponent->_intensity, 0.75f);
    // 0xcc is 204, and 204 / 255 gives a green of 0.8.
    EXPECT_NEAR(lampComponent->_color.g, 0xcc / 255.0f, 1e-6f);
    EXPECT_EQ(lampComponent->_pattern, (std::array<int, 3>{1, 0, 1}));

    GameObject* key = scene.FindByPath("TrapdoorKey");
    ASSERT_NE(key, nullptr);
    EXPECT_FALSE(key->ActiveSelf());
    EXPECT_FALSE(key->GetComponent<TestLamp>()->Enabled());

    auto* logic = scene.FindByPath("Logic")->GetComponent<TestDoor>();
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->_hits, 7);
    EXPECT_EQ(logic->_key.Get(), key);
    EXPECT_EQ(logic->_lamp.Get(), lampComponent);
    // A base class subobject can lie at another address than the TestLamp itself; the cast yields
    // the pointer the interface reference has to hold.
    EXPECT_EQ(logic->_toggle.Get(), static_cast<IToggle*>(lampComponent));
    // An object inside a prefab instance is found by the instance's id, a dot and the object's id
    // within the prefab, here door2 and handle.
    EXPECT_EQ(logic->_pivot.Get(), &Find(scene, "door2.handle")->GetTransform());
    ASSERT_EQ(logic->_linked.size(), 4u);
    EXPECT_EQ(logic->_linked[0].Get(), Find(scene, "door1"));
    EXPECT_EQ(logic->_linked[1].Get(), Find(scene, "door2.handle"));
    EXPECT_EQ(logic->_linked[2].Get(), key);
    EXPECT_EQ(logic->_linked[3].Get(), scene.RootObjects()[2]);  // the first of two "Shelf"
    // Fields the file leaves out keep the class's defaults.
    EXPECT_FLOAT_EQ(logic->_openAngle, 90.0f);
    EXPECT_EQ(logic->_label, "door");
    EXPECT_EQ(logic->_opened, nullptr);
}

// A path's head names a root; of roots sharing a name, the first that has the rest of the path.
TEST_F(SceneLoadTest, PathsFromRootsOfTheSameNameTakeTheFirstThatFits) {
    temp.Write("scenes/Rooms.json", R"({"name": "Rooms", "objects": [
        {"name": "Room"}, {"name": "Attic"}, {"name": "Room", "children": [{"name": "Lamp"}]},
        {"name": "Room", "children": [{"name": "Lamp"}]},
        {"name": "Logic", "components": [{"type": "TestDoor", "fields": {
            "_linked": ["Room/Lamp", "Room", "Attic", "Logic"]}}]}]})");
    std::vector<AssetProblem> problems;
    Engine::Scene& scene = Load("scenes/Rooms.json", &problems);
    EXPECT_TRUE(problems.empty());
    // The roots in order are Room, Attic, Room with a Lamp, Room with a Lamp, Logic. "Room/Lamp"
    // passes over root 0, which has no children, and settles on root 2 ahead of root 3, while
    // plain "Room" is already satisfied by root 0. Logic's last entry names its own object.
    const auto roots = scene.RootObjects();
    ASSERT_EQ(roots.size(), 5u);
    auto* logic = roots[4]->GetComponent<TestDoor>();
    ASSERT_EQ(logic->_linked.size(), 4u);
    EXPECT_EQ(logic->_linked[0].Get(), &roots[2]->GetTransform().Children()[0]->GetGameObject());
    EXPECT_EQ(logic->_linked[1].Get(), roots[0]);
    EXPECT_EQ(logic->_linked[2].Get(), roots[1]);
    EXPECT_EQ(logic->_linked[3].Get(), roots[4]);
}

TEST_F(SceneLoadTest, ComponentsAwakenAfterEveryReferenceIsSet) {
    Engine::Scene& scene = LoadHall();
    auto* logic = scene.FindByPath("Logic")->GetComponent<TestDoor>();
    EXPECT_EQ(logic->awakeCalls, 1);
    EXPECT_TRUE(logic->keySetAtAwake);
    // The key object is inactive: its components wait for activation.
    EXPECT_FALSE(scene.FindByPath("TrapdoorKey")->ActiveInHierarchy());
}

TEST_F(SceneLoadTest, PrefabInstancesTakeTheirOverrides) {
    Engine::Scene& scene = LoadHall();
    GameObject* door1 = Find(scene, "door1");
    GameObject* door2 = Find(scene, "door2");
    ASSERT_NE(door1, nullptr);
    ASSERT_NE(door2, nullptr);
    // Both doors are prefab instances, so checks come in pairs to show that one door's overrides
    // do not leak into the other: FrontDoor against Door, unlocked against locked, a set _key
    // against none.
    EXPECT_EQ(door1->Name(), "FrontDoor");
    EXPECT_EQ(door2->Name(), "Door");
    EXPECT_EQ(door1->Tag(), "Furniture");
    EXPECT_EQ(door1->GetTransform().LocalPosition(), glm::vec3(0, 0, 5));
    EXPECT_EQ(door2->GetTransform().LocalPosition(), glm::vec3(4, 0, 5));
    EXPECT_NEAR(door2->GetTransform().LocalEulerAngles().y, 180.0f, 1e-3f);  // from the prefab

    auto* front = door1->GetComponent<TestDoor>();
    auto* back = door2->GetComponent<TestDoor>();
    EXPECT_FALSE(front->_isLocked);
    EXPECT_TRUE(back->_isLocked);
    EXPECT_FLOAT_EQ(front->_openAngle, 110.0f);
    EXPECT_EQ(front->_state, DoorState::Locked);
    EXPECT_EQ(front->_key.Get(), scene.FindByPath("TrapdoorKey"));
    EXPECT_EQ(back->_key, nullptr);
    EXPECT_EQ(front->_lines, (std::vector<std::string>{"Locked.", "It moves."}));

    // Ids and paths inside a prefab name that instance's own objects.
    EXPECT_EQ(front->_pivot.Get(), &door1->GetTransform());
    ASSERT_EQ(front->_linked.size(), 2u);
    // Two entries resolve to one handle, so a reference list keeps its duplicates.
    EXPECT_EQ(front->_linked[0].Get(), Find(scene, "door1.handle"));
    EXPECT_EQ(front->_linked[1].Get(), Find(scene, "door1.handle"));
    EXPECT_EQ(back->_linked[0].Get(), Find(scene, "door2.handle"));
    EXPECT_NE(Find(scene, "door1.handle"), Find(scene, "door2.handle"));

    // The id still finds the handle under its new name, while door1's handle keeps the name
    // Handle.
    GameObject* brass = Find(scene, "door2.handle");
    EXPECT_EQ(brass->Name(), "BrassHandle");
    EXPECT_FALSE(brass->ActiveSelf());
    EXPECT_EQ(door1->GetTransform().Find("Handle")->GetGameObject().Name(), "Handle");
    // An extra component on the instance.
    ASSERT_NE(door2->GetComponent<TestLamp>(), nullptr);
    EXPECT_FALSE(door2->GetComponent<TestLamp>()->Enabled());
}

TEST_F(SceneLoadTest, NestedPrefabsKeepTheirInnerReferences) {
    Engine::Scene& scene = LoadHall();
    GameObject* doubleDoor = scene.FindByPath("Hall/DoubleDoor");
    ASSERT_NE(doubleDoor, nullptr);
    EXPECT_EQ(doubleDoor->GetTransform().LocalPosition(), glm::vec3(-4, 0, 5));
    GameObject* left = scene.FindByPath("Hall/DoubleDoor/Left");
    GameObject* right = scene.FindByPath("Hall/DoubleDoor/Right");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->GetComponent<TestDoor>()->_key.Get(), left);
    EXPECT_EQ(left->GetComponent<TestDoor>()->_linked[0].Get(),
              &left->GetTransform().Find("Handle")->GetGameObject());
    // The instance had no id of its own: its objects still get distinct ids.
    EXPECT_NE(Engine::ObjectIds::Of(*left), Engine::ObjectIds::Of(*right));
    EXPECT_FALSE(Engine::ObjectIds::Of(*left).empty());
}

TEST_F(SceneLoadTest, OverridesReplaceReferenceListsOfThePrefab) {
    // The prefab's own list points into storage that the override's longer list replaces.
    temp.Write("scenes/Relink.json", R"({"objects": [
        {"id": "a", "name": "A"}, {"id": "b", "name": "B"},
        {"prefab": "prefabs/Door.json", "id": "d", "overrides": {
            "components": {"TestDoor": {"fields": {"_linked": ["#a", "#b", "#d.handle", "A"]}}},
            "children": {"Handle": {"name": "Knob"}, "Knob": {"active": false}}}}
    ]})");
    std::vector<AssetProblem> problems;
    Engine::Scene& scene = Load("scenes/Relink.json", &problems);
    EXPECT_TRUE(problems.empty());
    auto* door = Find(scene, "d")->GetComponent<TestDoor>();
    // The list holds exactly the override's four entries and none added from the prefab. A # marks
    // an id and a bare entry is a path, so "#a" and "A" reach the same root.
    ASSERT_EQ(door->_linked.size(), 4u);
    EXPECT_EQ(door->_linked[0].Get(), Find(scene, "a"));
    EXPECT_EQ(door->_linked[1].Get(), Find(scene, "b"));
    EXPECT_EQ(door->_linked[2].Get(), Find(scene, "d.handle"));
    EXPECT_EQ(door->_linked[3].Get(), Find(scene, "a"));
    // The child overrides build on each other: Handle is renamed to Knob, then the Knob entry
    // finds it by that new name and deactivates it. The rename leaves the id d.handle alone.
    EXPECT_FALSE(Find(scene, "d.handle")->ActiveSelf());
}

TEST_F(SceneLoadTest, InstantiatesPrefabsAtRunTime) {
    Engine::Scene& scene = LoadHall();
    GameObject* hall = scene.FindByPath("Hall");
    // One list gathers the problems of all three calls; it has to be empty after the two good ones
    // so that the missing prefab accounts for the single entry at the end.
    std::vector<AssetProblem> problems;
    GameObject* first =
        loader.InstantiatePrefab(world, "prefabs/Door.json", &hall->GetTransform(), &problems);
    GameObject* second =
        loader.InstantiatePrefab(world, "prefabs/Door.json", &hall->GetTransform(), &problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(&first->GetScene(), &scene);
    EXPECT_EQ(first->GetTransform().Parent(), &hall->GetTransform());
    auto* door = first->GetComponent<TestDoor>();
    // The component has already been awakened when InstantiatePrefab returns, and its references
    // point into this instance, not into the second copy.
    EXPECT_EQ(door->awakeCalls, 1);
    EXPECT_EQ(door->_pivot.Get(), &first->GetTransform());
    EXPECT_EQ(door->_linked[0].Get(), &first->GetTransform().Find("Handle")->GetGameObject());
    EXPECT_NE(Engine::ObjectIds::Of(*first), Engine::ObjectIds::Of(*second));

    EXPECT_EQ(loader.InstantiatePrefab(world, "prefabs/Nothing.json", nullptr, &problems), nullptr);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].message.find("missing prefab"), std::string::npos);
}

TEST_F(SceneLoadTest, RoundTripGivesTheSameDocument) {
    Engine::Scene& scene = LoadHall();
    const nlohmann::json first = Engine::SceneWriter::Dump(scene);
    temp.Write("scenes/HallDump.json", first.dump(2));

    std::vector<AssetProblem> problems;
    Engine::Scene& again = Load("scenes/HallDump.json", &problems);
    for (const AssetProblem& problem : problems) {
        ADD_FAILURE() << problem.ToString();
    }
    nlohmann::json second = Engine::SceneWriter::Dump(again);
    second["name"] = first["name"];  // the copy's scene is named after its own file
    // Comparing text is stricter than comparing the values: nlohmann::json holds 1 and 1.0 equal,
    // but they print differently.
    EXPECT_EQ(first.dump(2), second.dump(2));

    // The dump carries what was authored.
    const auto& hall = first["objects"][0];
    EXPECT_EQ(hall["id"], "hall");
    EXPECT_EQ(hall["children"][1]["name"], "FrontDoor");
    EXPECT_EQ(hall["children"][1]["id"], "door1");
    const auto& logic = first["objects"][4]["components"][0];
    EXPECT_EQ(logic["type"], "TestDoor");
    // Objects with an id are referred to as # plus that id, also when they sit inside an instance.
    // The _toggle reference, which leads to a component, is a JSON object whose "object" member
    // carries the same form.
    EXPECT_EQ(logic["fields"]["_linked"][0], "#door1");
    EXPECT_EQ(logic["fields"]["_linked"][1], "#door2.handle");
    EXPECT_EQ(logic["fields"]["_key"], "#key");
    EXPECT_EQ(logic["fields"]["_toggle"]["object"], "#lamp1");
    EXPECT_EQ(logic["fields"]["_config"], "config/DoorConfig.json");
    EXPECT_EQ(first["objects"][1]["active"], false);
    // The second of two roots named "Shelf" cannot be named by its path: it gets an id.
    EXPECT_EQ(first["objects"][2].count("id"), 0u);
    EXPECT_TRUE(first["objects"][3]["id"].get<std::string>().starts_with("~d"));
}

TEST_F(SceneLoadTest, RoundTripOfRotationsIsExact) {
    // Rotations whose normalisation does not settle in one step are the hard case.
    std::string objects;
    // The angles run far past one turn: the first goes from -500 to 952.7, the second up to 2606.9
    // and the third down to -736.3.
    for (int i = 0; i < 200; ++i) {
        objects +=
            fmt::format("{}{{\"name\": \"R{}\", \"transform\": {{\"rotation\": [{}, {}, {}]}}}}",
                        i == 0 ? "" : ",", i, i * 7.3 - 500.0, i * 13.1, i * -3.7);
    }
    temp.Write("scenes/Spin.json", "{\"objects\": [" + objects + "]}");
    // The authored angles need not come back as written; what must hold is that loading a dump and
    // dumping it again changes nothing more.
    const nlohmann::json first = Engine::SceneWriter::Dump(Load("scenes/Spin.json", nullptr));
    // Writing over the same file keeps the scene's name the same, so the dumps compare whole,
    // without the patch to the name that the Hall test needs.
    temp.Write("scenes/Spin.json", first.dump());
    const nlohmann::json second = Engine::SceneWriter::Dump(Load("scenes/Spin.json", nullptr));
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace AssetsTest
