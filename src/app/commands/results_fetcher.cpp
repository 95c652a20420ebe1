/*
 * Checks the address of the results site and fetches its pages one at a time. readSiteAddress
 * turns typed text into the stored address or a reason in the user's words, and resultsSiteAddress
 * keeps only the address. fetch sends a GET and waits in a local event loop until the reply
 * finishes, its deadline passes or its download grows too large. cancel sets a flag and aborts the
 * pending reply, so the waiting fetch and every later one end as Cancelled.
 */
#include "app/commands/results_fetcher.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace qudrim::app {

namespace {

// Frees a reply through deleteLater, so it goes when the event loop next runs rather than inside
// fetch.
struct LaterDelete {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

// Why a reply that ended with an error brought no page, in the user's words.
QString failureReason(QNetworkReply::NetworkError error, int httpStatus, bool timedOut, int timeoutMs)
{
    // The limit is shown in whole seconds, rounded up: 30000 ms gives 30, and 30500 ms gives 31.
    if (timedOut)
        return QStringLiteral("网站在 %1 秒内没有送来页面").arg((timeoutMs + 999) / 1000);
    if (httpStatus == 404)
        return QStringLiteral("网站上没有这一年的页面（HTTP 404）");
    if (httpStatus >= 300)
        return QStringLiteral("网站没有送来页面（HTTP %1）").arg(httpStatus);
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError: return QStringLiteral("无法连接开奖结果网站");
    case QNetworkReply::SslHandshakeFailedError: return QStringLiteral("与网站之间没有能够建立安全连接");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError: return QStringLiteral("无法通过代理服务器连接网站");
    default: return QStringLiteral("页面没有能够完整读取");
    }
}

}  // namespace

SiteAddress readSiteAddress(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Empty text is checked before the scheme so that it gets its own reason rather than the
    // missing-scheme one.
    if (text.trimmed().isEmpty())
        return {{}, QStringLiteral("地址是空的")};
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {{}, QStringLiteral("地址没有以 http:// 或 https:// 开头")};
    if (!url.isValid())
        return {{}, QStringLiteral("网站的名称或端口号写得不对：名称中不能有空格等字符，端口号在 1～65535 之间")};
    if (url.host().isEmpty())
        return {{}, QStringLiteral("地址中没有网站的名称，http:// 或 https:// 后面应是网站的名称")};
    if (!url.userInfo().isEmpty())
        return {{}, QStringLiteral("地址中带有用户名（“@”和它前面的部分）")};
    if (url.hasQuery() || url.hasFragment())
        return {{}, QStringLiteral("地址中带有“?”或“#”和它后面的部分")};
    if (!(url.path().isEmpty() || url.path() == QLatin1String("/")))
        return {{},
                QStringLiteral("地址后面带有路径“%1”；网站的地址只写到网站的名称和端口号为止，"
                               "各年的页面由程序自己找")
                    .arg(url.path())};
    // RemovePath drops a lone "/", the only path let through, so the stored address has no slash
    // at its end.
    return {url.adjusted(QUrl::RemovePath).toString(QUrl::FullyEncoded), {}};
}

QString resultsSiteAddress(const QString& text) { return readSiteAddress(text).site; }

ResultsFetcher::ResultsFetcher(int pageTimeoutMs, QObject* parent) : QObject(parent), pageTimeoutMs_(pageTimeoutMs) {}

void ResultsFetcher::cancel()
{
    // The flag outlives this call: fetch checks it before sending and again after its loop ends.
    cancelled_ = true;
    if (pending_)
        pending_->abort();
}

FetchedPage ResultsFetcher::fetch(const QUrl& url)
{
    FetchedPage page;
    if (cancelled_) {
        page.outcome = FetchedPage::Outcome::Cancelled;
        return page;
    }

    QNetworkRequest request(url);
    // The page of the current year changes during the year: always ask the site.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(pageTimeoutMs_);
    std::unique_ptr<QNetworkReply, LaterDelete> reply(manager_.get(request));
    // pending_ lets cancel() abort this reply while the loop below waits.
    pending_ = reply.get();

    // The transfer timeout ends a silent connection; the page's own limit
    // also ends one that trickles. An endless page stops at its size limit.
    bool timedOut = false;
    bool tooLarge = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, reply.get(), [&] {
        timedOut = true;
        reply->abort();
    });
    connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), [&](qint64 received, qint64) {
        // Both this and the deadline abort the reply, which makes it finish and so quits the loop;
        // the flags record which of them did it.
        if (received > kMaxDownloadBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QEventLoop loop;
    connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(pageTimeoutMs_);
    // A reply that has already finished would send no further finished signal to quit the loop.
    if (!reply->isFinished())
        loop.exec();
    deadline.stop();
    // Nothing of this fetch may run once it has returned.
    reply->disconnect();
    // Cleared so that a later cancel() aborts nothing belonging to a finished fetch.
    pending_ = nullptr;

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const auto error = reply->error();
    // Filled before the checks so that every failure carries it; a page that is read clears it.
    page.detail = reply->errorString() + QStringLiteral("\n") + url.toString();
    if (cancelled_) {
        page.outcome = FetchedPage::Outcome::Cancelled;
        return page;
    }
    // A transfer timeout shows as an operation the network layer cancelled.
    timedOut = timedOut || (error == QNetworkReply::OperationCanceledError && !tooLarge);
    if (tooLarge) {
        page.reason = QStringLiteral("页面大于 %1 MB，不是开奖结果页面").arg(kMaxDownloadBytes / (1024 * 1024));
        return page;
    }
    if (error != QNetworkReply::NoError || timedOut || status < 200 || status >= 300) {
        page.reason = failureReason(error, status, timedOut, pageTimeoutMs_);
        // Only an answered 404 or 410 counts as Missing; every other failure stays Failed, the
        // default outcome.
        if (!timedOut && (status == 404 || status == 410))
            page.outcome = FetchedPage::Outcome::Missing;
        return page;
    }
    page.outcome = FetchedPage::Outcome::Read;
    page.body = reply->readAll();
    page.contentType = QString::fromLatin1(reply->rawHeader("Content-Type"));
    page.detail.clear();
    return page;
}

}  // namespace qudrim::app
