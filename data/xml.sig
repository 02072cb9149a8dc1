[crc]
config.xml=1025744141
constants.xml=1637632634
data.xml=1025744141
level_config.xml=1025744141
resources.xml=3370725165
strings.xml=2564750314
