/*
 * Judges a request by its error text alone, so an HTTP status matters only if error() reports it.
 */
#include "app/diag/RequestOutcome.h"

#include "engine/net/WebRequest.h"

bool RequestOutcome::tolerated(const std::string& error) {
  return error.find(kTolerated) != std::string::npos;
}

bool RequestOutcome::failed(const std::string& error) {
  return !error.empty() && !tolerated(error);
}

bool RequestOutcome::failed(const engine::WebRequest& request) { return failed(request.error()); }
