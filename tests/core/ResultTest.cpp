// The one result type loaders and parsers give back: a value or the words of why there is none.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Result.h"

namespace {

using Engine::Failure;
using Engine::Result;

// It derives from Engine::Asset so that a Result holding a shared_ptr to it can be converted to a
// Result over the base.
class Picture : public Engine::Asset {
    ENGINE_OBJECT(Picture, Engine::Asset)
};

// Both returns rely on implicit conversion: a Failure turns into a Result without a value, a
// shared_ptr into a successful one.
Result<std::shared_ptr<Picture>> LoadPicture(bool readable) {
    if (!readable) {
        return Failure{"Could not read image 'wall.png': truncated"};
    }
    return std::make_shared<Picture>();
}

TEST(ResultTest, AFailureKeepsItsTextAndRefusesItsValue) {
    const Result<std::shared_ptr<Picture>> failed = LoadPicture(false);
    EXPECT_FALSE(failed.Ok());
    EXPECT_EQ(failed.Error(), "Could not read image 'wall.png': truncated");
    // The cast to void drops the returned value, since the call is made only for its exception.
    EXPECT_THROW((void)failed.Value(), std::logic_error);
    EXPECT_EQ(failed.ValueOr(nullptr), nullptr);

    const Result<std::shared_ptr<Picture>> loaded = LoadPicture(true);
    ASSERT_TRUE(loaded.Ok());
    EXPECT_TRUE(loaded.Error().empty());
    EXPECT_NE(loaded.Value(), nullptr);
}

TEST(ResultTest, ADerivedAssetsResultBecomesItsBasesWithTheValueOrTheText) {
    for (const bool readable : {true, false}) {
        const Result<std::shared_ptr<Picture>> picture = LoadPicture(readable);
        // The conversion to the base happens on this line, from the Result that LoadPicture
        // returns. This second call makes a Picture of its own, so the checks compare success,
        // text and dynamic type, not the two pointers.
        const Result<std::shared_ptr<Engine::Asset>> asset = LoadPicture(readable);
        EXPECT_EQ(asset.Ok(), readable);
        EXPECT_EQ(asset.Error(), picture.Error());
        if (readable) {
            EXPECT_NE(std::dynamic_pointer_cast<Picture>(asset.Value()), nullptr);
        }
    }
}

TEST(ResultTest, AnOperationWithoutAValueSucceedsByDefault) {
    const Result<void> done;
    EXPECT_TRUE(done.Ok());
    const Result<void> refused = Failure{"the folder is read-only"};
    EXPECT_FALSE(refused.Ok());
    EXPECT_EQ(refused.Error(), "the folder is read-only");
}

}  // namespace
