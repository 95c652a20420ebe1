// The code-base entries of the settings menu ("生肖(肖位)参数0~11", ...):
// the base is kept in the settings; rows already stored keep their codes,
// the new base applies to the rows stored from now on and to every name
// lookup.
#include "app/commands/commands.h"

#include "app/panels/settings_keys.h"
#include "app/panels/settings_store.h"

namespace qudrim::app {

void saveCodeBase(SettingsStore& settings, int which, int index)
{
    static const QString keys[3] = {settingKey::SxIni, settingKey::DsIni, settingKey::BsIni};
    settings.saveInt(keys[which], index);
}

}  // namespace qudrim::app
