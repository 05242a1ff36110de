/*
 * Checks buildKnobShapePaths by flattening each of the five built paths into sub-paths of straight
 * points and comparing them exactly with hand-written shapes. It also checks that rebuilding
 * clears whatever the paths held before. It also pins KsBipolarKnobNames: the exact stored
 * strings, exact-match lookups, and one list shared by every SharedResourcePointer holder.
 */
#include <gtest/gtest.h>

#include "lookandfeel/KsBipolarKnobNames.h"
#include "lookandfeel/KsKnobShapePaths.h"

namespace
{
    struct SubPath
    {
        std::vector<juce::Point<float>> points;
        bool closed = false;
    };

    // Walks the path element by element: a move starts a new entry, each line adds a point to the
    // latest one, a close marks it closed, and any curve fails the test.
    std::vector<SubPath> subPaths (const juce::Path& p)
    {
        std::vector<SubPath> result;
        for (juce::Path::Iterator it (p); it.next();)
        {
            using E = juce::Path::Iterator::PathElementType;
            if (it.elementType == E::startNewSubPath)
                result.push_back ({ { { it.x1, it.y1 } } });
            else if (it.elementType == E::lineTo)
                result.back().points.push_back ({ it.x1, it.y1 });
            else if (it.elementType == E::closePath)
                result.back().closed = true;
            else
                ADD_FAILURE() << "curve in a knob shape";
        }
        return result;
    }

    // Four open corner brackets on a 100 by 100 square, v units along the side and h along the
    // edge; brackets (10, 15) gives a top-left of (0, 10), (0, 0), (15, 0).
    std::vector<SubPath> brackets (float v, float h)
    {
        return { { { { 0, v }, { 0, 0 }, { h, 0 } } },
                 { { { 0, 100 - v }, { 0, 100 }, { h, 100 } } },
                 { { { 100, v }, { 100, 0 }, { 100 - h, 0 } } },
                 { { { 100, 100 - v }, { 100, 100 }, { 100 - h, 100 } } } };
    }

    void expectShape (const juce::Path& p, const std::vector<SubPath>& expected)
    {
        EXPECT_TRUE (p.isUsingNonZeroWinding());
        const auto actual = subPaths (p);
        ASSERT_EQ (actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ (actual[i].closed, expected[i].closed) << "sub-path " << i;
            // Points use exact float equality, so the built coordinates must be these values, not
            // merely near them.
            EXPECT_EQ (actual[i].points, expected[i].points) << "sub-path " << i;
        }
    }
}

TEST (KsKnobShapePaths, BuildsTheFiveShapes)
{
    KsKnobShapePaths paths;
    buildKnobShapePaths (paths);

    expectShape (paths[0], brackets (10, 10));
    expectShape (paths[1], brackets (20, 20));
    // Shape 2 is empty; shape 4 is one closed triangle, 120 wide and 100 tall.
    expectShape (paths[2], {});
    expectShape (paths[3], brackets (10, 15));
    expectShape (paths[4], { { { { 0, 0 }, { 120, 0 }, { 60, 100 } }, true } });
}

TEST (KsKnobShapePaths, RebuildingStartsFromEmptyNonZeroPaths)
{
    KsKnobShapePaths paths;
    for (auto& p : paths)
    {
        // A stray ellipse at negative coordinates with even-odd winding: any leftover would show
        // in the bounds or the winding flag after the rebuild.
        p.addEllipse (-50.0f, -50.0f, 10.0f, 10.0f);
        p.setUsingNonZeroWinding (false);
    }

    buildKnobShapePaths (paths);

    EXPECT_TRUE (paths[2].isEmpty());
    for (auto& p : paths)
        EXPECT_TRUE (p.isUsingNonZeroWinding());
    EXPECT_EQ (paths[0].getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 100.0f));
    EXPECT_EQ (paths[4].getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 120.0f, 100.0f));
}

TEST (KsBipolarKnobNames, ExactNamesInOrder)
{
    juce::SharedResourcePointer<KsBipolarKnobNames> names;
    const auto& list = names->getNames();
    ASSERT_EQ (list.size(), KsBipolarKnobNames::numNames);
    EXPECT_EQ (list[0], "L-R Offst");
    EXPECT_EQ (list[4], "Attack ");
    EXPECT_EQ (list[5], "Sustain ");
    EXPECT_EQ (list[22], "CTone");

    // Lookups are exact: case, trailing spaces and partial names all matter, as the negative list
    // checks.
    for (const char* yes : { "Pan", "Mix", "Offset", "Attack ", "Gain_bi", "low", "CTone" })
        EXPECT_TRUE (names->contains (yes)) << yes;

    for (const char* no : { "pan", "Attack", "Sustain", "Atk", "----", "", "Offset ", "Gain" })
        EXPECT_FALSE (names->contains (no)) << "\"" << no << "\"";
}

TEST (KsBipolarKnobNames, OneSharedListUntilTheLastHolderGoes)
{
    {
        juce::SharedResourcePointer<KsBipolarKnobNames> a, b;
        EXPECT_EQ (&a->getNames(), &b->getNames());
        // Two holders share one instance; after both leave scope, a new holder sees a count of 1.
        EXPECT_EQ (a.getReferenceCount(), 2);
    }
    juce::SharedResourcePointer<KsBipolarKnobNames> c;
    EXPECT_EQ (c.getReferenceCount(), 1);
}
