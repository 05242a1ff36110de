#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/ZentavoAudioProcessor.h"
#include "engine/Zentavo_MainEngine.h"

// Every C++ allocation of the test program goes through these replacements; the
// ones made on a thread that has switched counting on are tallied.
namespace
{
    thread_local bool countOnThisThread = false;
    std::atomic<long> countedAllocations { 0 };

    void* allocate (std::size_t size)
    {
        if (countOnThisThread)
            countedAllocations.fetch_add (1);

        if (auto* p = std::malloc (size > 0 ? size : 1))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        if (countOnThisThread)
            countedAllocations.fetch_add (1);

        const auto a = juce::jmax ((std::size_t) alignment, sizeof (void*));
        const auto rounded = (juce::jmax (size, (std::size_t) 1) + a - 1) / a * a;

        if (auto* p = std::aligned_alloc (a, rounded))
            return p;

        throw std::bad_alloc();
    }

    struct CountAllocations
    {
        CountAllocations()  { countedAllocations = 0; countOnThisThread = true; }
        ~CountAllocations() { countOnThisThread = false; }
    };
}

void* operator new (std::size_t size)                                      { return allocate (size); }
void* operator new[] (std::size_t size)                                    { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept      { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept    { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new (std::size_t size, std::align_val_t a)                  { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a)                { return allocateAligned (size, a); }
void operator delete (void* p) noexcept                                    { std::free (p); }
void operator delete[] (void* p) noexcept                                  { std::free (p); }
void operator delete (void* p, std::size_t) noexcept                       { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept                     { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept             { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept           { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept                  { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept                { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept     { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept   { std::free (p); }

namespace
{
    struct Transport : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (playing);
            info.setBpm (bpm);
            return info;
        }

        bool playing = false;
        double bpm = 120.0;
    };
}

TEST (AudioThread, ProcessBlockAllocatesNothing)
{
    {
        CountAllocations counting;
        auto* p = new int (3);
        delete p;
        ASSERT_EQ (countedAllocations.load(), 1) << "the counting hook is not in place";
    }

    ZentavoAudioProcessor processor;
    Transport transport;
    processor.setPlayHead (&transport);
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (3, 512);
    juce::MidiBuffer midi;
    juce::Random random (3);

    const auto fill = [&]
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, random.nextFloat() - 0.5f);
    };

    long total = 0;

    for (int b = 0; b < 400; ++b)
    {
        // Parameter changes come from another thread between blocks; the block
        // itself sees gliding times, tempo changes, transport starts, clears and
        // the limiter switching.
        processor.delayParams.setParameter ("simpl_timel", (float) ((b / 10) % 7) / 7.0f);
        processor.delayParams.setParameter ("simpl_timel_sync", (b / 50) % 2 == 0 ? 0.0f : 1.0f);
        processor.delayParams.setParameter ("simpl_pingpong", (b / 30) % 2 == 0 ? 0.0f : 1.0f);
        transport.playing = (b / 40) % 2 == 1;
        transport.bpm = 90.0 + (b / 25) * 5.0;

        if (b % 97 == 0)
            processor.delayParams.clearRequested = true;

        if (b % 64 == 0)
            processor.getMainEngine().parameterChanged ("master_lim", (b / 64) % 2 == 0 ? 1.0f : 0.0f);

        fill();
        buffer.setSize (3, b % 5 == 0 ? 1500 : 512, false, false, true);   // some blocks beyond the prepared size

        CountAllocations counting;
        processor.processBlock (buffer, midi);
        total += countedAllocations.load();
    }

    EXPECT_EQ (total, 0);
}
