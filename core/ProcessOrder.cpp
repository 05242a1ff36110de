#include "core/ProcessOrder.h"

#include <limits>

ProcessOrder::ProcessOrder() noexcept
{
    for (int k = 0; k < numEntries; ++k)
        current[(size_t) k] = pending[(size_t) k] = k;
}

int ProcessOrder::leadingInteger (const juce::String& token) noexcept
{
    return leadingInteger (token.getCharPointer());
}

int ProcessOrder::leadingInteger (juce::String::CharPointerType p) noexcept
{
    bool negative = false;

    if (*p == '-' || *p == '+')
        negative = (p.getAndAdvance() == '-');

    juce::int64 value = 0;
    constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;

    while (juce::CharacterFunctions::isDigit (*p))
    {
        value = juce::jmin (limit, value * 10 + (juce::int64) (p.getAndAdvance() - '0'));
    }

    value = negative ? -value : value;
    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                               (juce::int64) std::numeric_limits<int>::max(), value);
}

void ProcessOrder::parseProcessOrder (const juce::String& newText)
{
    text = newText;

    // Only the first six tokens are used: walk the text in place and stop
    // there, so a huge string costs no more than a short one.
    auto p = newText.getCharPointer();

    for (int skipped = 0; skipped < 3 && ! p.isEmpty(); ++skipped)
        ++p;

    std::array<int, numEntries> entries;
    int k = 0;

    while (k < numEntries)
    {
        while (isSeparator (*p))
            ++p;

        if (p.isEmpty())
            break;

        // Subtract in 64 bits: the smallest int minus one does not fit an int.
        entries[(size_t) k] = (int) juce::jlimit ((juce::int64) 0, (juce::int64) numEntries - 1,
                                                  (juce::int64) leadingInteger (p) - 1);
        ++k;

        while (! p.isEmpty() && ! isSeparator (*p))
            ++p;
    }

    for (; k < numEntries; ++k)
        entries[(size_t) k] = k;

    pending = entries;
    changed = true;
}

juce::String ProcessOrder::boundedText (const juce::String& text)
{
    auto p = text.getCharPointer();

    for (int skipped = 0; skipped < 3 && ! p.isEmpty(); ++skipped)
        ++p;

    // Walks no further than the sixth number and the length bound.
    for (int k = 0, length = 3; k < numEntries && length < maxTextLength; ++k)
    {
        for (; isSeparator (*p) && length < maxTextLength; ++length)
            ++p;

        if (p.isEmpty())
            break;

        for (; ! p.isEmpty() && ! isSeparator (*p) && length < maxTextLength; ++length)
            ++p;
    }

    return juce::String (text.getCharPointer(), p);
}

bool ProcessOrder::isSeparator (juce::juce_wchar c) noexcept
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}
