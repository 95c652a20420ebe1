// "历史号码更新检索年(&Y)": the years of history the online update keeps.
#include "app/commands/commands.h"

#include "app/commands/command_context.h"
#include "app/desktop/error_text.h"
#include "app/desktop/prompter.h"
#include "app/panels/settings_keys.h"
#include "app/panels/settings_store.h"

namespace qudrim::app {

std::optional<int16_t> chooseYearsKept(const CommandContext& context, SettingsStore& settings, int16_t yearsKept)
{
    const QString prompt = QStringLiteral(
        "请输入更新需要保留的历史号码的年数（2~16中的任意自然数），如果超过年数将删除最早的一年的历史号码");
    for (;;) {
        const QString answer =
            context.prompter.getText(context.window, QStringLiteral("设置年数"), prompt, QString::number(yearsKept));
        if (answer.isEmpty())
            return std::nullopt;
        // Anything but a whole number from 2 to 16 is asked for again.
        const auto v = SettingsStore::toInt16(answer);
        if (!v || *v > 16 || *v < 2) {
            context.prompter.warning(
                context.window, inputErrorTitle(),
                QStringLiteral("为了保证时效性和提高计算效率，软件只能统计16年以内的数据，请输入2到16中的自然数。"));
            continue;
        }
        settings.saveInt(settingKey::IniSerchDay, *v);
        return *v;
    }
}

}  // namespace qudrim::app
