#!/usr/bin/env bash
# Prints how many compile jobs to run at once: one per core, but no more than the free memory
# holds at GB gigabytes a job (the first argument; a whole library's unity source takes up to
# about 3.5 GB under the sanitizers), and at least one.
set -euo pipefail
per_job_kb=$(( ${1:?gigabytes per job} * 1024 * 1024 ))
cores=$(nproc)
avail_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo)
jobs=$(( avail_kb / per_job_kb ))
(( jobs > cores )) && jobs=$cores
(( jobs < 1 )) && jobs=1
echo "$jobs"
