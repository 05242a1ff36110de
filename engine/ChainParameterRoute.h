#pragma once

#include <atomic>
#include <cstdint>

// Which block of the audio chain takes a parameter ID, and where in that
// block's ID list it sits. Found once per ID so that automation, which may
// move every parameter every block on the audio thread, never searches ID
// lists; kept apart from the engine so the processor can hold routes without
// the engine's headers.
struct ChainParameterRoute
{
    enum class Owner : std::uint8_t { none, eq, amp, master, limiterSwitch, ducker };

    Owner owner = Owner::none;
    int index = 0;   // position in the owner's ID list

    // For a plain value the block stores unchanged: the value itself, so a
    // change is one store with no call into the block.
    std::atomic<float>* value = nullptr;

    // Stores a plain value's change; false for a route that needs the block.
    bool storeDirectly (float newValue) const noexcept
    {
        if (value == nullptr)
            return false;

        value->store (newValue, std::memory_order_release);
        return true;
    }
};
