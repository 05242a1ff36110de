#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <pthread.h>

#include "core/ZentavoAudioProcessor.h"
#include "core/KsMeter.h"
#include <future>
#include "engine/Zentavo_MainEngine.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's hook registration (its header does not ship with
// every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, std::size_t),
                                                          void (*) (const volatile void*));
#endif

// Every allocation of the test program is watched: C++ allocations through the
// replacements of operator new below, and the C heap (which the framework's
// buffers use) through malloc, calloc, realloc and free. The ones made on a
// thread that has switched counting on are tallied, and so is every mutex that
// thread locks.
namespace
{
    thread_local bool countOnThisThread = false;
    std::atomic<long> countedAllocations { 0 };
    std::atomic<long> countedLocks { 0 };
    std::atomic<long> countedTryLocks { 0 };

    inline void noteAllocation() noexcept
    {
        if (countOnThisThread)
            countedAllocations.fetch_add (1, std::memory_order_relaxed);
    }

    void* allocate (std::size_t size)
    {
        if (auto* p = std::malloc (size > 0 ? size : 1))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        noteAllocation();   // aligned_alloc is not among the watched C calls

        const auto a = juce::jmax ((std::size_t) alignment, sizeof (void*));
        const auto rounded = (juce::jmax (size, (std::size_t) 1) + a - 1) / a * a;

        if (auto* p = std::aligned_alloc (a, rounded))
            return p;

        throw std::bad_alloc();
    }

    struct CountAllocations
    {
        CountAllocations()  { countedAllocations = 0; countedLocks = 0; countedTryLocks = 0; countOnThisThread = true; }
        ~CountAllocations() { countOnThisThread = false; }
    };
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer owns the C heap; its hooks see every allocation and release.
namespace
{
    void mallocHook (const volatile void*, std::size_t) { noteAllocation(); }
    void freeHook (const volatile void* p)              { if (p != nullptr) noteAllocation(); }

    [[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (mallocHook, freeHook);
}
#else
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void __libc_free (void*);

    void* malloc (std::size_t size)                  { noteAllocation(); return __libc_malloc (size); }
    void* calloc (std::size_t n, std::size_t size)   { noteAllocation(); return __libc_calloc (n, size); }
    void* realloc (void* p, std::size_t size)        { noteAllocation(); return __libc_realloc (p, size); }
    void free (void* p)                              { if (p != nullptr) noteAllocation(); __libc_free (p); }
}
#endif

// A lock taken on the audio thread may wait for the message thread; every
// framework and standard mutex ends in these calls.
extern "C"
{
    int pthread_mutex_lock (pthread_mutex_t* m)
    {
        static auto* real = reinterpret_cast<int (*) (pthread_mutex_t*)> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));

        if (countOnThisThread)
            countedLocks.fetch_add (1, std::memory_order_relaxed);

        return real (m);
    }

    // A try-lock never waits; it is tallied apart so the hook can be checked.
    int pthread_mutex_trylock (pthread_mutex_t* m)
    {
        static auto* real = reinterpret_cast<int (*) (pthread_mutex_t*)> (dlsym (RTLD_NEXT, "pthread_mutex_trylock"));

        if (countOnThisThread)
            countedTryLocks.fetch_add (1, std::memory_order_relaxed);

        return real (m);
    }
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

namespace
{
    /** Runs steps on one "audio" thread while the test's own thread plays the
        message thread; the two take turns, as a host's threads would around
        a block. */
    class AudioThread
    {
    public:
        AudioThread() : thread ([this] { run(); }) {}

        ~AudioThread()
        {
            call ([this] { quit = true; });
            thread.join();
        }

        void call (std::function<void()> step)
        {
            pending = std::move (step);
            ready.store (true, std::memory_order_release);

            while (ready.load (std::memory_order_acquire))
                std::this_thread::yield();
        }

    private:
        void run()
        {
            while (! quit)
            {
                if (! ready.load (std::memory_order_acquire))
                {
                    std::this_thread::yield();
                    continue;
                }

                pending();
                ready.store (false, std::memory_order_release);
            }
        }

        std::function<void()> pending;
        std::atomic<bool> ready { false };
        bool quit = false;
        std::thread thread;
    };
}

TEST (AudioThread, CountingHooksSeeEveryHeapCallAndLock)
{
    CountAllocations counting;

    auto* p = new int (3);
    delete p;
    EXPECT_EQ (countedAllocations.exchange (0), 2) << "operator new and delete";

    // The framework's buffers use the C heap directly.
    juce::HeapBlock<float> block (16);
    block.realloc (4096);
    block.free();
    EXPECT_GE (countedAllocations.exchange (0), 3) << "malloc, realloc and free";

    juce::CriticalSection section;
    section.enter();
    section.exit();
    EXPECT_TRUE (section.tryEnter());
    section.exit();
    std::mutex mutex;
    mutex.lock();
    mutex.unlock();
    EXPECT_EQ (countedLocks.load(), 2) << "critical section and standard mutex";
    EXPECT_EQ (countedTryLocks.load(), 1) << "critical section try";
}

TEST (AudioThread, ProcessBlockAllocatesAndLocksNothing)
{
    ZentavoAudioProcessor processor;
    Transport transport;
    processor.setPlayHead (&transport);
    processor.prepareToPlay (48000.0, 512);

    // A second state to land between blocks: a different preset's values.
    juce::MemoryBlock otherState;
    {
        ZentavoAudioProcessor other;
        juce::Random random (11);

        for (int row = 0; row < ParameterTable::numRows; ++row)
            if (auto* param = other.getParameterForRow (row))
                param->setValueNotifyingHost (random.nextFloat());

        other.getStateInformation (otherState);
    }

    juce::MemoryBlock firstState;
    processor.getStateInformation (firstState);

    juce::AudioBuffer<float> buffer (3, 1500);
    juce::MidiBuffer midi;
    juce::Random random (3);
    const auto& parameters = processor.getParameters();
    ASSERT_GE (parameters.size(), ParameterTable::numRows);

    long allocations = 0, locks = 0;
    int blocksWithAllocations = 0, blocksWithLocks = 0;
    AudioThread audio;

    for (int b = 0; b < 400; ++b)
    {
        // Message-thread work between blocks: a state apply now and then, and
        // the deferred jobs it starts.
        if (b % 50 == 25)
        {
            const auto& state = (b / 50) % 2 == 0 ? otherState : firstState;
            processor.setStateInformation (state.getData(), (int) state.getSize());
            processor.timerCallback (6);
            processor.timerCallback (7);
        }

        if (b % 97 == 0)
            processor.delayParams.clearRequested = true;

        transport.playing = (b / 40) % 2 == 1;
        transport.bpm = 90.0 + (b / 25) * 5.0;

        const int numSamples = b % 5 == 0 ? 1500 : 512;   // some blocks beyond the prepared size
        buffer.setSize (3, numSamples, false, false, true);

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (c, i, random.nextFloat() - 0.5f);

        // Host automation as the wrappers deliver it on the audio thread: the
        // parameter's value, then its listeners (the processor's among them).
        // Every parameter moves, a third of them to fresh random values and
        // the rest along slow ramps that cross their switches and choices.
        std::vector<float> values ((size_t) parameters.size());

        for (int i = 0; i < parameters.size(); ++i)
            values[(size_t) i] = i % 3 == b % 3 ? random.nextFloat()
                                                : (float) ((b + 7 * i) % 64) / 63.0f;

        audio.call ([&]
        {
            long allocationsBefore = 0;
            {
                CountAllocations counting;

                for (int i = 0; i < parameters.size(); ++i)
                {
                    parameters[i]->setValue (values[(size_t) i]);
                    parameters[i]->sendValueChangedMessageToListeners (values[(size_t) i]);
                }

                allocationsBefore = countedAllocations.load();
                countedAllocations = 0;
                countedLocks = 0;

                processor.processBlock (buffer, midi);
            }

            // The wrapper-side notification takes the framework's listener
            // lock on every host; only the processor's own path must not wait.
            allocations += allocationsBefore + countedAllocations.load();
            locks += countedLocks.load();
            blocksWithAllocations += (allocationsBefore + countedAllocations.load()) > 0 ? 1 : 0;
            blocksWithLocks += countedLocks.load() > 0 ? 1 : 0;
        });
    }

    EXPECT_EQ (allocations, 0) << "in " << blocksWithAllocations << " blocks";
    EXPECT_EQ (locks, 0) << "in " << blocksWithLocks << " blocks";
}

// The wrappers notify a parameter's listeners on the audio thread, and the
// framework's own notification takes its listener locks there. The
// processor's listener must add no lock of its own: one that the message
// thread holds makes the audio thread wait.
TEST (AudioThread, HostAutomationTakesNoLockBeyondTheFrameworksOwn)
{
    struct BareProcessor : KsAudioProcBase, juce::AudioProcessorValueTreeState::Listener
    {
        BareProcessor() : state (*this, nullptr, "BARE", layout()) { state.addParameterListener ("x", this); }
        ~BareProcessor() override { state.removeParameterListener ("x", this); }

        static juce::AudioProcessorValueTreeState::ParameterLayout layout()
        {
            juce::AudioProcessorValueTreeState::ParameterLayout l;
            l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "x", 1 }, "x",
                                                                juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
            return l;
        }

        void parameterChanged (const juce::String&, float) override {}

        juce::AudioProcessorValueTreeState state;
    };

    AudioThread audio;

    const auto locksOfOneChange = [&audio] (juce::AudioProcessorParameter& parameter, float value)
    {
        long locks = 0;

        audio.call ([&]
        {
            CountAllocations counting;
            parameter.setValue (value);
            parameter.sendValueChangedMessageToListeners (value);
            locks = countedLocks.load();
        });

        return locks;
    };

    BareProcessor bare;
    const auto frameworkLocks = locksOfOneChange (*bare.getParameters()[0], 0.25f);

    ZentavoAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    for (auto* parameter : processor.getParameters())
    {
        const auto value = parameter->getValue() > 0.5f ? 0.1f : 0.9f;
        EXPECT_EQ (locksOfOneChange (*parameter, value), frameworkLocks) << parameter->getName (64);
    }
}

TEST (AudioThread, ChainStagesAllocateNothingWhileTheyMove)
{
    ZentavoAudioProcessor processor;
    processor.prepareToPlay (44100.0, 256);

    juce::AudioBuffer<float> buffer (3, 256);
    juce::MidiBuffer midi;
    juce::Random random (5);
    auto& engine = processor.getMainEngine();
    engine.parameterChanged ("ducker_onoff", 1.0f);
    engine.parameterChanged ("master_lim", 1.0f);

    long total = 0;

    for (int b = 0; b < 300; ++b)
    {
        // EQ bands gliding (coefficients rebuilt on the audio thread), the EQ
        // and the ducker's key switching, amp, master and ducker times moving.
        engine.parameterChanged ("eq_low_gain", random.nextFloat());
        engine.parameterChanged ("eq_mid_freq", random.nextFloat());
        engine.parameterChanged ("eq_high_gain", random.nextFloat());
        engine.parameterChanged ("eq_onoff", (b / 20) % 2 == 0 ? 1.0f : 0.0f);
        engine.parameterChanged ("ducker_sc", (b / 30) % 2 == 0 ? 1.0f : 0.0f);
        engine.parameterChanged ("ducker_atk", random.nextFloat());
        engine.parameterChanged ("amp_pan", random.nextFloat());
        engine.parameterChanged ("master_mix", random.nextFloat());

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, random.nextFloat() - 0.5f);

        CountAllocations counting;
        processor.processBlock (buffer, midi);
        total += countedAllocations.load();
    }

    EXPECT_EQ (total, 0);
}

namespace
{
    // The meters' value lock is held by the message thread and the time-slice
    // thread while they read; reaching it here lets the test hold it too.
    struct GraphLock : KsGraphComp
    {
        static juce::SpinLock& of (KsGraphComp& graph) { return graph.*(&GraphLock::lock); }
    };
}

TEST (AudioThread, ABlockFinishesWhileTheMessageThreadHoldsTheMeterLocks)
{
    ZentavoAudioProcessor processor;
    processor.prepareToPlay (44100.0, 256);
    juce::AudioBuffer<float> buffer (3, 256);
    juce::MidiBuffer midi;

    const juce::SpinLock::ScopedLockType holdLeft (GraphLock::of (processor.meters[0]));
    const juce::SpinLock::ScopedLockType holdRight (GraphLock::of (processor.meters[1]));

    auto block = std::async (std::launch::async, [&]
    {
        for (int b = 0; b < 8; ++b)
        {
            buffer.clear();
            buffer.setSample (0, 0, 0.5f);
            processor.processBlock (buffer, midi);
        }
    });

    const bool finished = block.wait_for (std::chrono::seconds (10)) == std::future_status::ready;
    EXPECT_TRUE (finished) << "the audio thread waited for a lock the message thread holds";

    if (! finished)
    {
        // Let it run out before the locks go, so the test ends cleanly.
        GraphLock::of (processor.meters[0]).exit();
        GraphLock::of (processor.meters[1]).exit();
        block.wait();
        GraphLock::of (processor.meters[0]).enter();
        GraphLock::of (processor.meters[1]).enter();
    }
}
