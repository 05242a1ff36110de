// State XML, host state chunk, the state queue and the deferred jobs of the processor.
#include "core/ZentavoAudioProcessor.h"
#include "core/StateChunk.h"
#include "core/Utf8Text.h"

#include <cmath>
#include <utility>

namespace
{
    enum DeferredJob
    {
        jobNewUndoTransaction = 0,
        jobMarkPresetModified = 2,
        jobClearUndoHistory = 3,
        jobEndRandomise = 4,
        jobRandomise = 5,
        jobApplyState = 6,
        jobFadeIn = 7,
        jobRefreshEditor = 8,
        jobCloseRestoreWindow = 9
    };

    const char* const pluginVersionText = "1.0.2";

    juce::String tableAttributeName (int unitIndex)
    {
        return "mpetblstr" + juce::String (unitIndex + 1);
    }

    juce::String unitTreeName (int unitIndex)
    {
        return "mpe" + juce::String (unitIndex + 1);
    }

    const juce::Identifier optionIds[] = { "masterlock", "rndopt_fxtyp", "rndopt_mod" };
}

//==============================================================================
std::shared_ptr<const StateSnapshot> ZentavoAudioProcessor::makeStateSnapshot() const
{
    auto s = std::make_shared<StateSnapshot>();

    s->presetName = presetNameValue.toString();
    s->lastPresetPath = lastPresetPath;
    s->orderText = uiStateTree.getProperty ("procorder").toString();
    s->masterLock = uiStateTree.getProperty (optionIds[0]).toString().getIntValue();
    s->rndFxType = uiStateTree.getProperty (optionIds[1]).toString().getIntValue();
    s->rndMod = uiStateTree.getProperty (optionIds[2]).toString().getIntValue();

    if (wsShapeTree.isValid())
        s->wsShape = wsShapeTree.createXml();

    for (int u = 0; u < 4; ++u)
    {
        if (mpeParams[u].unitTree.isValid())
            s->unitTrees[(size_t) u] = mpeParams[u].unitTree.createXml();

        s->tableTexts[(size_t) u] = mpeParams[u].tableToString();
    }

    return s;
}

void ZentavoAudioProcessor::publishStateSnapshot()
{
    if (applyRunning || snapshotWatcher == nullptr)
        return;

    snapshotWatcher->track();
    publishedState.publish (makeStateSnapshot());
}

std::shared_ptr<const StateSnapshot> ZentavoAudioProcessor::stateForWriting() const
{
    // The message thread is the only one that changes these, so it may read
    // them as they are; every other thread must not touch them.
    if (juce::MessageManager::existsAndIsCurrentThread())
        return makeStateSnapshot();

    if (auto s = publishedState.latest())
        return s;

    return std::make_shared<StateSnapshot>();
}

void ZentavoAudioProcessor::writeStateToXml (juce::XmlElement& xml) const
{
    writeStateToXml (xml, *stateForWriting());
}

void ZentavoAudioProcessor::writeStateToXml (juce::XmlElement& xml, const StateSnapshot& snapshot) const
{
    // The version text reads as a number up to its second dot: "1.0".
    xml.setAttribute ("pluginVersion", (double) (float) juce::String (pluginVersionText).getDoubleValue());
    xml.setAttribute ("presetName", snapshot.presetName);
    // The path is kept as the file system gave it, with bytes that may not
    // be text; it is never read back, so it is written as text the intake takes.
    xml.setAttribute ("lastPresetFolder", Utf8Text::withReplacements (snapshot.lastPresetPath));
    xml.setAttribute ("procorder", snapshot.orderText);
    xml.setAttribute (optionIds[0], snapshot.masterLock);
    xml.setAttribute (optionIds[1], snapshot.rndFxType);
    xml.setAttribute (optionIds[2], snapshot.rndMod);

    for (int row = 0; row < ParameterTable::numRows; ++row)
        xml.setAttribute (rowIds[row], (double) getParameterByIndex (row));

    if (snapshot.wsShape != nullptr)
        xml.addChildElement (new juce::XmlElement (*snapshot.wsShape));

    for (auto& unitXml : snapshot.unitTrees)
        if (unitXml != nullptr)
            xml.addChildElement (new juce::XmlElement (*unitXml));

    for (int u = 0; u < 4; ++u)
        xml.setAttribute (tableAttributeName (u), snapshot.tableTexts[(size_t) u]);
}

juce::XmlElement ZentavoAudioProcessor::createPresetXml() const
{
    juce::XmlElement xml (stateTag);
    writeStateToXml (xml);
    return xml;
}

float ZentavoAudioProcessor::sanitisedRowValue (const juce::XmlElement& xml, int row) const
{
    const auto& range = table.ranges[(size_t) row];
    const auto fallback = table.defaults[(size_t) row];
    const auto& id = rowIds[row];

    // An older or partial state must not silence the plug-in: a missing row
    // keeps its default rather than becoming 0.
    if (! xml.hasAttribute (id))
        return fallback;

    // "nan" and "inf" parse as numbers and would pass a plain clamp.
    const auto value = StateChunk::readNumber (xml.getStringAttribute (id));

    if (! std::isfinite (value))
        return fallback;

    return (float) juce::jlimit ((double) range.start, (double) range.end, value);
}

float ZentavoAudioProcessor::valueAfterSetting (int row, float plainValue) const
{
    auto* p = getParameterForRow (row);

    if (p == nullptr)
        return plainValue;

    // setParameterByIndex stores from0to1 (to0to1 (v)); getParameterByIndex
    // reads from0to1 (to0to1 (stored)).
    const auto stored = p->convertFrom0to1 (p->convertTo0to1 (plainValue));
    return p->convertFrom0to1 (p->convertTo0to1 (stored));
}

ZentavoAudioProcessor::StateApplyPlan ZentavoAudioProcessor::planStateApply (const juce::XmlElement& xml, int currentMasterLock) const
{
    StateApplyPlan plan;

    // The name and the order are drawn and laid out by the editor: what is
    // kept of them is bounded, whatever length the state brought.
    plan.presetName = xml.hasAttribute ("presetName") ? boundedPresetName (xml.getStringAttribute ("presetName"))
                                                      : juce::String ("Preset");
    plan.orderText = xml.hasAttribute ("procorder") ? ProcessOrder::boundedText (xml.getStringAttribute ("procorder"))
                                                    : juce::String (ProcessOrder::defaultText);

    const bool windowOpen = restoreWindowOpen.load();
    plan.restoreOptions = windowOpen;

    if (windowOpen)
    {
        plan.masterLock = xml.getIntAttribute ("masterlock", 0);
        plan.rndFxType = xml.getIntAttribute ("rndopt_fxtyp", 0);
        plan.rndMod = xml.getIntAttribute ("rndopt_mod", 0);
    }

    const bool lock = (windowOpen ? plan.masterLock : currentMasterLock) == 1;

    for (int row = 0; row < ParameterTable::numRows; ++row)
    {
        // Outside the restore window the master lock keeps the ducker, master
        // and randomiser-range rows.
        if (! windowOpen && lock && row >= ParameterTable::firstDuckerRow)
            continue;

        plan.rows[(size_t) row] = sanitisedRowValue (xml, row);
    }

    plan.wsShape = xml.getChildByName ("wsshape");

    for (int u = 0; u < 4; ++u)
    {
        plan.unitTrees[(size_t) u] = xml.getChildByName (unitTreeName (u));
        plan.tableTexts[(size_t) u] = xml.getStringAttribute (tableAttributeName (u));
    }

    return plan;
}

void ZentavoAudioProcessor::applyStateFromXml (const juce::XmlElement* xml)
{
    if (xml != nullptr && xml->getTagName().equalsIgnoreCase (stateTag))
    {
        loadingValue = 1;
        applyingState = true;
        applyRunning = true;

        const auto plan = planStateApply (*xml, getMasterLock() ? 1 : 0);

        presetNameValue.setValue (plan.presetName);

        undoManager.beginNewTransaction();
        uiStateTree.setProperty ("procorder", plan.orderText, &undoManager);
        processOrder.parseProcessOrder (plan.orderText);

        if (plan.restoreOptions)
        {
            uiStateTree.setProperty (optionIds[0], plan.masterLock, nullptr);
            uiStateTree.setProperty (optionIds[1], plan.rndFxType, nullptr);
            uiStateTree.setProperty (optionIds[2], plan.rndMod, nullptr);
        }

        for (int row = 0; row < ParameterTable::numRows; ++row)
            if (const auto& value = plan.rows[(size_t) row])
                setParameterByIndex (row, *value);

        // The state root keeps its own "wsshape" child; only the handle moves.
        if (plan.wsShape != nullptr)
            wsShapeTree = StateChunk::treeFromXml (*plan.wsShape);

        for (int u = 0; u < 4; ++u)
            if (auto* unitXml = plan.unitTrees[(size_t) u])
                mpeParams[u].unitTree = StateChunk::treeFromXml (*unitXml);

        for (int u = 0; u < 4; ++u)
            mpeParams[u].tableFromString (plan.tableTexts[(size_t) u]);

        // Readers on other threads see the whole apply at once.
        applyRunning = false;
        publishStateSnapshot();
    }

    restoreWindowOpen = false;
    applyingState = false;
    startTimer (jobRefreshEditor, 100);
}

void ZentavoAudioProcessor::overlayQueuedState (juce::XmlElement& xml, const juce::XmlElement& queued,
                                                const StateSnapshot& snapshot) const
{
    const auto plan = planStateApply (queued, snapshot.masterLock);

    xml.setAttribute ("presetName", plan.presetName);
    xml.setAttribute ("procorder", plan.orderText);

    if (plan.restoreOptions)
    {
        xml.setAttribute (optionIds[0], plan.masterLock);
        xml.setAttribute (optionIds[1], plan.rndFxType);
        xml.setAttribute (optionIds[2], plan.rndMod);
    }

    for (int row = 0; row < ParameterTable::numRows; ++row)
        if (const auto& value = plan.rows[(size_t) row])
            xml.setAttribute (rowIds[row], (double) valueAfterSetting (row, *value));

    // Children in the writer's order: the curve tree, then the unit trees,
    // each as the apply will hold it (taken through a tree, as it does).
    xml.deleteAllChildElements();

    if (plan.wsShape != nullptr)
    {
        if (auto taken = StateChunk::treeFromXml (*plan.wsShape).createXml())
            xml.addChildElement (taken.release());
    }
    else if (snapshot.wsShape != nullptr)
    {
        xml.addChildElement (new juce::XmlElement (*snapshot.wsShape));
    }

    for (int u = 0; u < 4; ++u)
    {
        if (const auto* unitXml = plan.unitTrees[(size_t) u])
        {
            if (auto taken = StateChunk::treeFromXml (*unitXml).createXml())
                xml.addChildElement (taken.release());
        }
        else if (const auto& held = snapshot.unitTrees[(size_t) u])
        {
            xml.addChildElement (new juce::XmlElement (*held));
        }
    }

    // A table text the unit would refuse leaves its current table.
    for (int u = 0; u < 4; ++u)
    {
        const auto text = MpeTableText::normalise (plan.tableTexts[(size_t) u]);

        if (text.isNotEmpty())
            xml.setAttribute (tableAttributeName (u), text);
    }
}

//==============================================================================
void ZentavoAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement xml (stateTag);

    {
        // Held while the state is gathered, so an apply cannot begin in the
        // middle: either no state is queued or being applied and the snapshot
        // and the parameters belong together, or one is and the result is
        // rewritten as that apply will leave it. Job 6 waits at most for this
        // one gathering; the text is written outside.
        const juce::ScopedLock sl (pendingLock);

        const auto queued = pendingState != nullptr ? pendingState : stateBeingApplied;
        const auto snapshot = stateForWriting();

        writeStateToXml (xml, *snapshot);

        if (queued != nullptr && queued->getTagName().equalsIgnoreCase (stateTag))
            overlayQueuedState (xml, *queued, *snapshot);
    }

    StateChunk::write (xml, destData);
}

void ZentavoAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    queueState (StateChunk::read (data, sizeInBytes), true);
    startTimer (jobCloseRestoreWindow, 200);
}

void ZentavoAudioProcessor::queuePendingState (std::unique_ptr<juce::XmlElement> xml)
{
    queueState (std::move (xml), false);
}

void ZentavoAudioProcessor::queueState (std::unique_ptr<juce::XmlElement> xml, bool fromHost)
{
    if (xml == nullptr)
        return;

    std::shared_ptr<const juce::XmlElement> incoming (std::move (xml));

    {
        const juce::ScopedLock sl (pendingLock);
        std::swap (pendingState, incoming);
        pendingFromHost = fromHost;
    }

    // `incoming` now holds the dropped state, freed outside the lock.
    statePending = true;
    setOutputFadeTarget (0.0f);
    startTimer (jobApplyState, 30);
}

void ZentavoAudioProcessor::runDeferredApply()
{
    std::shared_ptr<const juce::XmlElement> xml;
    bool fromHost = false;

    {
        const juce::ScopedLock sl (pendingLock);

        // A state queued while the previous job 6 ran was taken by that run.
        if (pendingState == nullptr)
            return;

        xml = std::move (pendingState);
        fromHost = std::exchange (pendingFromHost, false);
        stateBeingApplied = xml;
    }

    applyStateFromXml (xml.get());

    // The current preset path survives a host's state; Save must not write
    // that state over an archive the user no longer looks at.
    if (fromHost && xml->getTagName().equalsIgnoreCase (stateTag))
        hostStateApplied (presetNameValue.toString());

    // A state that switches the limiter tells the host its new latency now,
    // before the fade-in lets sound through.
    reportLatencyIfChanged();

    {
        const juce::ScopedLock sl (pendingLock);
        stateBeingApplied.reset();
        lastAppliedState = xml;
    }

    startTimer (jobFadeIn, 50);
}

//==============================================================================
void ZentavoAudioProcessor::timerCallback (int timerID)
{
    switch (timerID)
    {
        case jobNewUndoTransaction:
            undoManager.beginNewTransaction();
            stopTimer (timerID);
            break;

        case jobMarkPresetModified:
            stopTimer (timerID);
            markPresetModified();
            break;

        case jobClearUndoHistory:
            stopTimer (timerID);
            undoManager.clearUndoHistory();
            break;

        case jobEndRandomise:
            stopTimer (timerID);
            randomiseBusy = false;
            randomising = false;
            break;

        case jobRandomise:
            // Nothing starts this job; if something did, it would keep
            // randomising at its interval until stopped.
            randomise ("ALL", false);
            break;

        case jobApplyState:
            stopTimer (timerID);
            runDeferredApply();
            break;

        case jobFadeIn:
            stopTimer (timerID);
            setOutputFadeTarget (1.0f);
            delayParams.clearRequested = true;
            statePending = false;
            break;

        case jobRefreshEditor:
            stopTimer (timerID);
            loadingValue = 0;

            if (getActiveEditor() != nullptr)
                refreshValue = refreshValue.toString().getIntValue() == 1 ? 0 : 1;

            break;

        case jobCloseRestoreWindow:
            stopTimer (timerID);
            restoreWindowOpen = false;
            break;

        default:
            stopTimer (timerID);
            break;
    }
}
