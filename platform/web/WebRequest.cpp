/*
 * Makes responses and reads them. A response is either an answer, with an empty error text, or a
 * failure, with an error text and status 0; the error text alone decides which. The readers work
 * on copies, so the stored header and body bytes stay as received.
 */
#include "platform/web/WebRequest.h"

#include <algorithm>
#include <cctype>

namespace engine::web {

std::string Response::mediaType() const {
  std::string type = contentType_.substr(0, contentType_.find(';'));
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  type.erase(type.begin(), std::find_if_not(type.begin(), type.end(), blank));
  // Searching backwards, base() gives the place just after the last non-blank: "Text/HTML ;
  // charset=utf-8" is cut at the semicolon to "Text/HTML " and ends as "text/html".
  type.erase(std::find_if_not(type.rbegin(), type.rend(), blank).base(), type.end());
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
  return type;
}

std::string Response::text() const {
  std::string_view bytes = body_;
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::string text;
  text.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    // The lead byte's high bits give the sequence length: 0xC3 shifted by 5 is 0x6, so two bytes.
    // A stray continuation byte such as 0x80 fits no pattern and gets 0.
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // The length is checked first, so that the loop never reads past the end when the last
    // sequence is cut off.
    bool valid = length > 0 && at + length <= bytes.size();
    for (std::size_t i = 1; valid && i < length; ++i) valid = (static_cast<unsigned char>(bytes[at + i]) >> 6) == 0x2;
    if (valid && length > 1) {
      // Overlong forms, surrogates and code points past U+10FFFF are no UTF-8 either.
      const auto second = static_cast<unsigned char>(bytes[at + 1]);
      if ((length == 2 && lead < 0xC2) || (length == 3 && lead == 0xE0 && second < 0xA0) ||
          (length == 3 && lead == 0xED && second >= 0xA0) || (length == 4 && lead == 0xF0 && second < 0x90) ||
          (length == 4 && (lead > 0xF4 || (lead == 0xF4 && second >= 0x90)))) {
        valid = false;
      }
    }
    if (!valid) {
      // Only one byte is given up, so a good character right after a bad byte is still read; E2 82
      // at the end of the body gives two replacements.
      text += "\xEF\xBF\xBD";
      ++at;
      continue;
    }
    text.append(bytes.substr(at, length));
    at += length;
  }
  return text;
}

Response Response::Answer(int status, std::string contentType, std::string body) {
  Response response;
  response.status_ = status;
  response.contentType_ = std::move(contentType);
  response.body_ = std::move(body);
  return response;
}

Response Response::Failure(std::string error) {
  Response response;
  // An empty error text would make answered() true, so a failure is given one.
  response.error_ = error.empty() ? "request failed" : std::move(error);
  return response;
}

std::string StatusName(int status) {
  switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "NoContent";
    case 301: return "MovedPermanently";
    case 302: return "Found";
    case 303: return "SeeOther";
    case 304: return "NotModified";
    case 307: return "TemporaryRedirect";
    case 308: return "PermanentRedirect";
    case 400: return "BadRequest";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "NotFound";
    case 405: return "MethodNotAllowed";
    case 406: return "NotAcceptable";
    case 408: return "RequestTimeout";
    case 410: return "Gone";
    case 415: return "UnsupportedMediaType";
    case 429: return "TooManyRequests";
    case 500: return "InternalServerError";
    case 501: return "NotImplemented";
    case 502: return "BadGateway";
    case 503: return "ServiceUnavailable";
    case 504: return "GatewayTimeout";
    default: return std::to_string(status);
  }
}

}  // namespace engine::web
