// Skeleton test helpers: the test rig's atlas and file, small files written around a few
// members, posing as a node does, and readable names for parameterised cases.
#pragma once

#include <cctype>
#include <memory>
#include <string>

#include "engine/spine/AnimationState.h"
#include "engine/spine/Skeleton.h"
#include "engine/spine/SkeletonJsonReader.h"
#include "tests/engine/AssetTestSupport.h"

namespace pdtest {

inline std::shared_ptr<const pd::Atlas> rigAtlas() {
    static const pd::AtlasResult atlas = pd::Atlas::parse(fixtureText("skeleton/TestRig.atlas"), "TestRig.atlas");
    return atlas.atlas;
}

inline std::shared_ptr<const pd::SkeletonData> rigData() {
    static const pd::SkeletonDataResult r =
        pd::SkeletonJsonReader::parse(fixtureText("skeleton/TestRig.json"), "TestRig.json", rigAtlas());
    return r.data;
}

/// A minimal file of editor version `version` around the given bones/slots/animations members.
inline std::string skeletonWith(const std::string& members, const std::string& version = "3.8.99") {
    return "{\"skeleton\":{\"spine\":\"" + version + "\"}," + members + "}";
}

/// Poses `skeleton` as a node would after `seconds` more of play.
inline void poseAt(pd::Skeleton& skeleton, pd::AnimationState& state, float seconds) {
    state.update(seconds);
    skeleton.setBonesToSetupPose();
    state.apply(skeleton);
    skeleton.updateWorldTransform();
}

/// A parameterised case's description as a test name: letters and digits, the rest as "_".
inline std::string caseName(const std::string& what) {
    std::string name;
    for (const char ch : what) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

}  // namespace pdtest
