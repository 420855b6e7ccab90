# Programs of the build and of the people who make distributions.

# Writes a distribution's encrypted configuration from plain JSON.
add_executable(distro_config tools/distro_config/main.cpp)
duskmere_target(distro_config engine sdk)
