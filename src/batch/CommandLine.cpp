/*
 * Turns the program's arguments into one CommandLine value and makes the texts of --help and
 * --version. parseCommandLine registers the options with Qt's parser, settles the mode and, for
 * --batch and --check-site, leaves the rest to a function that checks how the arguments fit
 * together. A combination that does not fit comes back as a value in mode Invalid with its
 * message; nothing is printed here and the process is not ended. One Options list feeds both the
 * parser and the option blocks of the help. Prefecture names and paths are passed on as text,
 * without a check that they exist.
 */
#include "batch/CommandLine.h"

#include "extract/SiteAddresses.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace {

// The options in the order --help lists them. Each mode the program has is
// one flag here; the flags that only a batch run reads follow --batch.
struct Options
{
    // Each description is a Japanese part and an English part joined by a newline; helpText splits
    // there to indent both.
    QCommandLineOption batch{QStringLiteral("batch"),
                             QStringLiteral("ウィンドウを開かずに取得して終了します。条件は prm.ini のもの\n"
                                            "Harvest without a window and exit; the conditions are those of prm.ini")};
    // The last argument, the value name, makes Qt expect a value after the option, and helpText
    // prints it. An option without one is a plain flag.
    QCommandLineOption prefectures{QStringLiteral("prefectures"),
                                   QStringLiteral("都道府県（コード 1〜47 か名前、コンマ区切り）\n"
                                                  "Prefectures: JIS codes 1-47 or names, separated by commas"),
                                   QStringLiteral("LIST")};
    QCommandLineOption output{QStringLiteral("output"),
                              QStringLiteral("保存先の CSV ファイル（--monthly のときは不要）\n"
                                             "The CSV file to write (not with --monthly)"),
                              QStringLiteral("FILE")};
    QCommandLineOption previous{QStringLiteral("previous"),
                                QStringLiteral("前回のファイルから更新します\nRefresh from this earlier file"),
                                QStringLiteral("FILE")};
    QCommandLineOption fetchAll{QStringLiteral("fetch-all"),
                                QStringLiteral("更新でもすべての業者を取得し直します\n"
                                               "Read every broker again in a refresh")};
    QCommandLineOption extraColumns{QStringLiteral("extra-columns"),
                                    QStringLiteral("列を追加します（免許有効期限・総従事者数・専任宅建士数）\n"
                                                   "Add the columns 免許有効期限, 総従事者数 and 専任宅建士数")};
    QCommandLineOption workbook{QStringLiteral("xlsx"),
                                QStringLiteral("一覧の横に Excel ブック（<名前>.xlsx）も保存します\n"
                                               "Save an Excel workbook (<name>.xlsx) beside the list too")};
    QCommandLineOption resume{QStringLiteral("resume"),
                              QStringLiteral("中断した取得を続きから再開します\nGo on with the run that stopped")};
    QCommandLineOption startNew{QStringLiteral("new"),
                                QStringLiteral("中断した取得を破棄して最初から取得します\n"
                                               "Drop the run that stopped and start anew")};
    // There is no value name: FOLDER is a positional argument, so --monthly --xlsx DIR works while
    // --monthly=DIR fails to parse.
    QCommandLineOption monthly{QStringLiteral("monthly"),
                               QStringLiteral("FOLDER の今月の一覧（宅建業者一覧_YYYY-MM.csv）を作ります\n"
                                              "Make this month's list in FOLDER, refreshed from the newest one")};
    QCommandLineOption checkSite{QStringLiteral("check-site"),
                                 QStringLiteral("サイトを確認します（PREFECTURE、既定は東京都）\n"
                                                "Check the site's pages on the first hits of PREFECTURE (東京都)")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("この説明を表示します\nShow this help")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("バージョンを表示します\nShow the version")};

    // A new option has to be listed here too: parseCommandLine registers just these, and an
    // unregistered one would be rejected as unknown.
    QList<QCommandLineOption> all() const
    {
        return {batch,  prefectures, output,  previous,  fetchAll, extraColumns, workbook,
                resume, startNew,    monthly, checkSite, help,     version};
    }
    // The options that only mean something to a batch run.
    QList<QCommandLineOption> batchOnly() const
    {
        // These are refused without --batch and beside --check-site. A batch option left off this
        // list would be accepted in both cases and then have no effect.
        return {prefectures, output, previous, fetchAll, extraColumns, workbook, resume, startNew, monthly};
    }
};

// Takes the last name, so an option with a short form must list the long one last, as h and help
// do.
QString optionName(const QCommandLineOption &option)
{
    return QStringLiteral("--") + option.names().constLast();
}

// Qt's own words for a command line it cannot read are English; the
// program says the same in Japanese.
QString parseError(const QCommandLineParser &parser)
{
    // Just the first unknown name is reported. Other failures, such as a missing value, end in
    // Qt's own text behind a Japanese prefix.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString &name = unknown.first();
        // One letter gets one dash, so x is shown as -x. A longer name gets two, even if it was
        // typed as -foo.
        const QString dashes = name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
        return QStringLiteral("%1%2: 不明なオプションです").arg(dashes, name);
    }
    return QStringLiteral("コマンドラインを読めません: %1").arg(parser.errorText());
}

// Starts from a fresh CommandLine, so batch options read before a failed check do not reach the
// caller.
CommandLine invalid(const QString &error)
{
    CommandLine commandLine;
    commandLine.mode = CommandLine::Mode::Invalid;
    commandLine.error = error;
    return commandLine;
}

// Flattens repeated options and comma lists in the order given: 13,14 followed by a second
// --prefectures 27 yields 13, 14, 27. Duplicates stay.
QStringList listItems(const QStringList &values)
{
    QStringList items;
    for (const QString &value : values) {
        for (const QString &item : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // SkipEmptyParts drops the empty part of "13,,14" but not the blank one of "13, ,14";
            // this test drops that one.
            if (!item.trimmed().isEmpty())
                items << item.trimmed();
        }
    }
    return items;
}

// Reads all the options first and then checks them. The first check that fails decides the
// message, so the order of the checks matters when several things are wrong.
CommandLine batchCommandLine(const QCommandLineParser &parser, const Options &options)
{
    CommandLine commandLine;
    commandLine.mode = CommandLine::Mode::Batch;
    BatchOptions &batch = commandLine.batch;
    batch.prefectures = listItems(parser.values(options.prefectures));
    // value() gives the last occurrence when an option is repeated, unlike values() above, which
    // gives them all.
    batch.outputPath = parser.value(options.output);
    batch.previousPath = parser.value(options.previous);
    batch.fetchAll = parser.isSet(options.fetchAll);
    batch.extraColumns = parser.isSet(options.extraColumns);
    batch.workbook = parser.isSet(options.workbook);
    batch.resume = parser.isSet(options.resume);
    batch.startNew = parser.isSet(options.startNew);
    batch.monthly = parser.isSet(options.monthly);
    const QStringList positional = parser.positionalArguments();

    // A value such as "," leaves no item. Without this check it would look the same as leaving
    // --prefectures out.
    if (parser.isSet(options.prefectures) && batch.prefectures.isEmpty())
        return invalid(QStringLiteral("--prefectures: 都道府県が指定されていません"));
    if (batch.resume && batch.startNew)
        return invalid(QStringLiteral("--resume と --new は同時に指定できません"));
    // The monthly branch returns on its own, so the demand for --output and the ban on positional
    // arguments further down do not apply to it.
    if (batch.monthly) {
        if (positional.size() > 1)
            return invalid(QStringLiteral("%1: --monthly に指定できるフォルダは 1 つだけです").arg(positional.at(1)));
        // value(0) is an empty string when no FOLDER was given, where at(0) would be out of range.
        batch.monthlyFolder = positional.value(0);
        if (parser.isSet(options.output))
            return invalid(QStringLiteral("--output: --monthly では保存先はフォルダの今月の一覧です"));
        if (parser.isSet(options.previous))
            return invalid(QStringLiteral("--previous: --monthly ではフォルダの最新の一覧から更新します"));
        return commandLine;
    }
    // This also catches a space inside a list: --prefectures 13, 14 takes "13," as the value and
    // leaves 14 over as a positional argument.
    if (!positional.isEmpty())
        return invalid(QStringLiteral("%1: 余分な引数です").arg(positional.first()));
    // Trimming serves the test alone; the path is kept as typed. An explicitly empty --output is
    // refused even with --resume, which the last check would let through.
    if (parser.isSet(options.output) && batch.outputPath.trimmed().isEmpty())
        return invalid(QStringLiteral("--output: ファイル名が空です"));
    if (parser.isSet(options.previous) && batch.previousPath.trimmed().isEmpty())
        return invalid(QStringLiteral("--previous: ファイル名が空です"));
    // Reached with an empty path just when --output was left out, which --resume alone may do
    // here.
    if (batch.outputPath.isEmpty() && !batch.resume)
        return invalid(QStringLiteral("--output: 保存先のファイルを指定してください（--monthly なら不要）"));
    return commandLine;
}

CommandLine checkSiteCommandLine(const QCommandLineParser &parser, const Options &options)
{
    // The option named in the message is the first in batchOnly's order, not the first typed.
    for (const QCommandLineOption &option : options.batchOnly()) {
        if (parser.isSet(option))
            return invalid(QStringLiteral("%1: --check-site と一緒には指定できません").arg(optionName(option)));
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        return invalid(QStringLiteral("%1: 確認できる都道府県は 1 つだけです").arg(positional.at(1)));
    CommandLine commandLine;
    commandLine.mode = CommandLine::Mode::CheckSite;
    commandLine.checkPrefecture = positional.value(0);
    return commandLine;
}

} // namespace

// The order of the tests is the precedence: a parse error comes before everything, then --help,
// then --version, so --help --batch shows the help although --output is missing.
CommandLine parseCommandLine(const QStringList &arguments)
{
    const Options options;
    QCommandLineParser parser;
    // Makes -batch mean --batch. By default Qt would read it as the single letters b, a, t, c, h.
    // It has to be set before parse().
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(options.all());
    // parse() reports failure through its result, whereas process() would print a message and end
    // the program itself.
    if (!parser.parse(arguments))
        return invalid(parseError(parser));
    if (parser.isSet(options.help)) {
        CommandLine commandLine;
        commandLine.mode = CommandLine::Mode::Help;
        return commandLine;
    }
    if (parser.isSet(options.version)) {
        CommandLine commandLine;
        commandLine.mode = CommandLine::Mode::Version;
        return commandLine;
    }
    // Each mode is a flag, tried in turn; the options and positional
    // arguments it takes are read by a function of its own.
    if (parser.isSet(options.batch) && parser.isSet(options.checkSite))
        return invalid(QStringLiteral("--check-site: --batch と一緒には指定できません"));
    if (parser.isSet(options.batch))
        return batchCommandLine(parser, options);
    if (parser.isSet(options.checkSite))
        return checkSiteCommandLine(parser, options);
    // Without a mode flag the window would open and these would be ignored, so --output a.csv
    // alone is answered with a request for --batch.
    for (const QCommandLineOption &option : options.batchOnly()) {
        if (parser.isSet(option))
            return invalid(QStringLiteral("%1: --batch と一緒に指定してください").arg(optionName(option)));
    }
    if (!parser.positionalArguments().isEmpty())
        return invalid(QStringLiteral("%1: 余分な引数です").arg(parser.positionalArguments().first()));
    // A default CommandLine has mode Window.
    return CommandLine();
}

namespace {

// Where the program speaks to, as the settings name it now, and how to
// point it elsewhere.
QString siteHelp()
{
    const SiteAddresses site = SiteAddresses::configured();
    // Shows the request as it is made under the configured setting: bare addresses for POST, the
    // licence number in the query for GET.
    const QString brokerPages = site.details == DetailRequest::Post
        ? QStringLiteral("POST %1, %2").arg(site.officeAction(), site.overviewAction())
        : QStringLiteral("GET %1?sv_licenseNo=…, %2?sv_licenseNo=…").arg(site.officeAction(), site.overviewAction());
    // Both texts go into a single arg() call, which replaces the places in one pass; with chained
    // calls, a %2 inside the first address would be taken for a place.
    return QStringLiteral(
               "\n"
               "サイト / The site:\n"
               "  検索ページ / the search page: %1\n"
               "  業者のページ / a broker's pages: %2\n"
               "  別の場所を指すには環境変数 PERMORE_SITE_BASE_ADDRESS（https://ホスト）、PERMORE_SITE_LAYOUT（live: "
               "今のサイト、\n"
               "  design: /ZIZORO/ の設計時のサイト）、PERMORE_SITE_FOLDER、PERMORE_SITE_SEARCH_PAGE を設定します。\n"
               "  To point the program elsewhere, set PERMORE_SITE_BASE_ADDRESS (https://host), PERMORE_SITE_LAYOUT "
               "(live:\n"
               "  the site of today; design: the site under /ZIZORO/ the program was first made for), "
               "PERMORE_SITE_FOLDER\n"
               "  and PERMORE_SITE_SEARCH_PAGE in the environment.\n")
        .arg(site.searchPage(), brokerPages);
}

} // namespace

QString helpText()
{
    QString text = QStringLiteral(
        "使い方 / Usage:\n"
        "  permore                                ウィンドウを開きます / Open the window\n"
        "  permore --batch --output FILE [...]    取得して終了します / Harvest and exit\n"
        "  permore --batch --monthly [FOLDER]     毎月の一覧を作ります / Keep a folder of monthly lists\n"
        "  permore --check-site [PREFECTURE]      サイトを確認します / Check the site\n"
        "\n"
        "オプション / Options:\n");
    const Options options;
    // Each option becomes a heading such as "-h, --help" or "--output FILE", with its description
    // lines indented below.
    for (const QCommandLineOption &option : options.all()) {
        QStringList names;
        for (const QString &name : option.names())
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        QString heading = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            heading += QLatin1Char(' ') + option.valueName();
        text += QStringLiteral("  %1\n").arg(heading);
        for (const QString &line : option.description().split(QLatin1Char('\n')))
            text += QStringLiteral("      %1\n").arg(line);
    }
    // The exit codes are written out by hand, so a change to the values the program returns has to
    // be repeated in both languages here.
    text += QStringLiteral(
        "\n"
        "--monthly の FOLDER を省くと、prm.ini の [Monthly] "
        "Folder、なければドキュメントフォルダの「ペルモア」を使います。\n"
        "Without FOLDER, --monthly uses the key Folder of [Monthly] in prm.ini, else ペルモア in the documents "
        "folder.\n"
        "\n"
        "終了コード / Exit codes:\n"
        "  0  完了（取得できなかった業者は隣の _未取得.csv に記録）/ completed (hits without a row are listed beside)\n"
        "  2  コマンドラインの誤り / a usage error\n"
        "  3  ファイルを読み書きできない、前回のファイルが違う、または別の取得が実行中\n"
        "     / a file cannot be read or written, a previous file is not one of ours, or another run works\n"
        "     Excel ブック（--xlsx）を保存できなかったときも 3（一覧は完成しています。--monthly では\n"
        "     次の実行が完成した一覧からブックを作ります）/ also when the workbook (--xlsx) could not be saved;\n"
        "     the list itself is complete (with --monthly the next run makes the workbook from it)\n"
        "  4  サイトにアクセスできない（中断位置は保存済み）/ the site cannot be reached (the place is kept)\n"
        "  5  シグナルで中断（中断位置は保存済み）/ stopped by a signal (the place is kept)\n"
        "  6  サイトの形が変わった（中断位置は保存済み。permore --check-site で確認）\n"
        "     / the site has changed its pages (the place is kept; permore --check-site tells more)\n"
        "\n"
        "--check-site の終了コード / Exit codes of --check-site:\n"
        "  0  どのページも読めた / every page read as expected\n"
        "  1  読めないページがあった / a page did not\n"
        "  2  都道府県が違う / an unknown prefecture\n"
        "  3  別のサイトの確認が実行中 / another site check runs\n"
        "  4  サイトにアクセスできない / the site cannot be reached\n"
        "\n"
        "取得（ウィンドウの取得、--batch、--monthly）は同時に 1 つだけ動きます。開いているだけのウィンドウは取得を\n"
        "妨げず、別の取得の進み具合を表示します。--check-site は取得やウィンドウと同時に実行できます。\n"
        "One run at a time (the window's own, --batch, --monthly); an idle window never keeps a run out, and shows\n"
        "the progress of a run of another process. --check-site may run beside a run or the window.\n");
    return text + siteHelp();
}

// PERMORE_VERSION must be a quoted string literal, since it is joined to its neighbours at compile
// time.
QString versionText()
{
    return QStringLiteral("permore " PERMORE_VERSION "\n");
}
