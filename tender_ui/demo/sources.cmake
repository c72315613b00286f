# Demonstration drivers of the tender plug-in (none yet).
