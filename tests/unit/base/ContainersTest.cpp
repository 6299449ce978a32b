/*
 * Exercises the engine's array, dictionary and string types, watching reference counts as well as
 * contents. The fixture pushes an autorelease pool before each test and pops it afterwards, so
 * objects made with create() are never released by hand. Inside a test, a count of 1 is therefore
 * the reference the pool will drop, and each container slot adds one more.
 */
#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"

namespace {

using namespace engine;

class Containers : public ::testing::Test {
  protected:
    void SetUp() override { PoolManager::getInstance()->push(); }
    void TearDown() override { PoolManager::getInstance()->pop(); }
};

TEST_F(Containers, ArrayRetainsInOrderAndReleasesOnRemoval) {
    Array* array = Array::create();
    String* a = String::create("a");
    String* b = String::create("b");
    array->addObject(a);
    array->addObject(b);
    // Duplicates are allowed and retained per slot: the order becomes b, a, b, so b stands at 1 +
    // 2 = 3.
    array->insertObject(b, 0);
    EXPECT_EQ(array->count(), 3u);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    EXPECT_EQ(b->getReferenceCount(), 3u);
    EXPECT_EQ(array->objectAtIndex(0), b);
    EXPECT_EQ(array->objectAtIndex(9), nullptr);
    EXPECT_EQ(array->indexOfObject(a), 1u);
    // One call takes out one occurrence, the first: b, a, b becomes a, b, and b's count falls from
    // 3 to 2.
    array->removeObject(b);
    EXPECT_EQ(array->objectAtIndex(0), a);
    EXPECT_EQ(b->getReferenceCount(), 2u);
    array->removeAllObjects();
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_FALSE(array->containsObject(a));
}

TEST_F(Containers, DictionaryKeysByTextAndByInteger) {
    Dictionary* dictionary = Dictionary::create();
    String* one = String::create("1");
    String* two = String::create("2.5");
    int touch = 0;
    dictionary->setObject(one, "#Selector2TamoCmd");
    // The address of a local serves as a unique integer key, and it shares the dictionary with the
    // text key.
    dictionary->setObject(two, reinterpret_cast<std::intptr_t>(&touch));
    EXPECT_EQ(dictionary->objectForKey("#Selector2TamoCmd"), one);
    EXPECT_EQ(dictionary->objectForKey(reinterpret_cast<std::intptr_t>(&touch)), two);
    EXPECT_EQ(dictionary->objectForKey("other"), nullptr);
    EXPECT_EQ(dictionary->count(), 2u);
    // Replacing a value releases the old one, so one drops to 1, while two, now under both keys,
    // rises to 3.
    dictionary->setObject(two, "#Selector2TamoCmd");
    EXPECT_EQ(one->getReferenceCount(), 1u);
    EXPECT_EQ(two->getReferenceCount(), 3u);
    dictionary->removeObjectForKey(reinterpret_cast<std::intptr_t>(&touch));
    EXPECT_EQ(dictionary->allTextKeys(), std::vector<std::string>{"#Selector2TamoCmd"});
    EXPECT_TRUE(dictionary->allIntegerKeys().empty());
}

TEST_F(Containers, StringValues) {
    EXPECT_EQ(String::create("42px")->intValue(), 42);
    EXPECT_FLOAT_EQ(String::create("2.5")->floatValue(), 2.5f);
    EXPECT_TRUE(String::create("true")->boolValue());
    EXPECT_FALSE(String::create("0")->boolValue());
    EXPECT_TRUE(String::create("x")->isEqual(String::create("x")));
}

}  // namespace
