/*
 * Builds the host parameters from the parameter table and gives row-indexed access to them, plus
 * the editor's option flags kept in the "uistate" tree. createParameters must run first, because
 * it fills rowIds, which every row accessor checks. It also creates the "uistate" and "wsshape"
 * children that the option readers look at. Row values go in and out in plain units and are
 * converted to and from the host's normalised 0 to 1 form.
 */
#include "core/KsParamBase.h"

KsParamBase::KsParamBase (juce::AudioProcessor& processor)
    : KsValueTreeHandler (processor)
{
    modRandom.setSeedRandomly();
    valueRandom.setSeedRandomly();
    // Takes a use of the process-wide FX-unit type table; releaseSharedFxUnitTypeTable drops it,
    // after which getFxUnitTypeTable returns nullptr.
    fxUnitTypeTable.emplace();
    modRandom.setSeedRandomly();
    randomising = false;
}

KsParamBase::~KsParamBase()
{
    releaseSharedFxUnitTypeTable();
}

const FxUnitTypeTable* KsParamBase::getFxUnitTypeTable() const noexcept
{
    return fxUnitTypeTable.has_value() ? &fxUnitTypeTable->get() : nullptr;
}

void KsParamBase::releaseSharedFxUnitTypeTable()
{
    fxUnitTypeTable.reset();
}

void KsParamBase::createParameters()
{
    rowIds.clear();

    for (int i = 0; i < ParameterTable::numRows; ++i)
    {
        const auto& id = table.ids[i];
        const auto& name = table.names[i];
        const auto range = table.ranges[(size_t) i];
        const auto def = table.defaults[(size_t) i];
        // A row is automatable unless its index appears in the table's nonAutomatable list.
        const bool automatable = std::find (table.nonAutomatable.begin(), table.nonAutomatable.end(), i) == table.nonAutomatable.end();

        // An ID that is already registered is not created again, but it still gets the listener
        // and a rowIds entry, so rowIds stays aligned with the table rows.
        if (parameterState.getParameter (id) == nullptr)
        {
            auto attributes = juce::AudioProcessorValueTreeStateParameterAttributes()
                                  .withLabel (name)
                                  .withMeta (false)
                                  .withAutomatable (automatable);
            parameterState.createAndAddParameter (std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
                juce::ParameterID { id, 1 }, name, range, def, attributes));
        }

        parameterState.addParameterListener (id, this);
        rowIds.add (id);
        // Pushing the default through the listener hook sets the processor's own copies before any
        // host change arrives.
        parameterChanged (id, def);
    }

    parameterState.state = juce::ValueTree ("ZENTAVO");

    uiStateTree = juce::ValueTree ("uistate");
    uiStateTree.setProperty ("procorder", "TB:1 2 3 4 5 6", nullptr);
    uiStateTree.setProperty ("masterlock", 0, nullptr);
    uiStateTree.setProperty ("rndopt_fxtyp", 0, nullptr);
    uiStateTree.setProperty ("rndopt_mod", 0, nullptr);
    parameterState.state.addChild (uiStateTree, 0, nullptr);

    wsShapeTree = juce::ValueTree ("wsshape");
    // Two points, (0, 1) and (1, 0), form the initial shape, and both are marked as break points.
    for (int j = 0; j < 2; ++j)
    {
        juce::ValueTree point ("point1");
        point.setProperty ("xfactor", (double) j, nullptr);
        point.setProperty ("yfactor", (double) (1 - j), nullptr);
        point.setProperty ("breakflag", true, nullptr);
        wsShapeTree.addChild (point, j, nullptr);
    }
    parameterState.state.addChild (wsShapeTree, 1, nullptr);
}

juce::RangedAudioParameter* KsParamBase::getParameterForRow (int row) const
{
    // Before createParameters, or for a row out of range, there is no parameter;
    // setParameterByIndex then does nothing and getParameterByIndex returns 0.
    if (! juce::isPositiveAndBelow (row, rowIds.size()))
        return nullptr;
    return parameterState.getParameter (rowIds[row]);
}

void KsParamBase::setParameterByIndex (int row, float plainValue)
{
    if (auto* p = getParameterForRow (row))
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
}

float KsParamBase::getParameterByIndex (int row) const
{
    if (auto* p = getParameterForRow (row))
        return p->convertFrom0to1 (p->getValue());
    return 0.0f;
}

void KsParamBase::initialiseParameters()
{
    const juce::ScopedLock sl (paramLock);
    // With the master lock on, rows from firstDuckerRow onward keep their current values.
    const int lastRow = getMasterLock() ? ParameterTable::firstDuckerRow : ParameterTable::numRows;

    for (int row = 0; row < lastRow; ++row)
        setParameterByIndex (row, table.defaults[(size_t) row]);
}

bool KsParamBase::readsAsOne (const juce::Identifier& property) const
{
    if (! uiStateTree.isValid() || ! uiStateTree.hasProperty (property))
        return false;
    // Reading through a string accepts the flag stored either as the number 1 or as the text "1";
    // any other value, or a missing property, reads as off.
    return uiStateTree.getProperty (property).toString().getIntValue() == 1;
}

bool KsParamBase::getMasterLock() const { return readsAsOne ("masterlock"); }

bool KsParamBase::getRandomiseOption (bool modulation) const
{
    return readsAsOne (modulation ? "rndopt_mod" : "rndopt_fxtyp");
}

void KsParamBase::setRandomiseOption (bool modulation, bool on)
{
    uiStateTree.setProperty (modulation ? "rndopt_mod" : "rndopt_fxtyp", on ? 1 : 0, nullptr);
}
